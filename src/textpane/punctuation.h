#pragma once
// How the ASCII hyphen and colon are copied. The book stores the scripture's maqaf and sof pasuq
// as "-" and ":"; in scripture text a hyphen between two Hebrew letters and a colon after a
// Hebrew letter that ends the text or stands before a space go back to U+05BE and U+05C3. Other
// text (the commentary, titles) uses them as ASCII punctuation.
enum class Punctuation { Ascii, Scripture };
