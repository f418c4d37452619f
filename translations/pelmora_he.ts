<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he">
<context>
    <name>AboutBox</name>
    <message>
        <source>Version %1</source>
        <translation>גרסה %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>סמליל</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source>Choose Font</source>
        <translation>בחירת גופן</translation>
    </message>
    <message>
        <source>Font face</source>
        <translation>גופן</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>גודל הגופן</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>תצוגה מקדימה</translation>
    </message>
</context>
<context>
    <name>GoToVerse</name>
    <message>
        <source>Go to Verse</source>
        <translation>מעבר לפסוק</translation>
    </message>
    <message>
        <source>&amp;Chapter and verse:</source>
        <translation>&amp;פרק ופסוק:</translation>
    </message>
    <message>
        <source>Chapter and verse</source>
        <translation>פרק ופסוק</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>הודעה</translation>
    </message>
    <message>
        <source>Type a chapter and verse, such as 12:1, 12 1 or יב:א, or a chapter alone, such as 12.</source>
        <translation>הקלידו פרק ופסוק, למשל 12:1, ‏12 1 או יב:א, או פרק בלבד, למשל 12.</translation>
    </message>
    <message>
        <source>There is no chapter %1 in this book: it holds chapters 1 to %2.</source>
        <translation>אין פרק %1 בספר הזה: יש בו פרקים 1 עד %2.</translation>
    </message>
    <message>
        <source>Chapter %1 has verses 1 to %2: there is no verse %3.</source>
        <translation>בפרק %1 יש פסוקים 1 עד %2: אין פסוק %3.</translation>
    </message>
</context>
<context>
    <name>IndexDialog</name>
    <message>
        <source>Choose Section</source>
        <translation>בחירת פרק</translation>
    </message>
    <message>
        <source>level %1</source>
        <translation>רמה %1</translation>
    </message>
    <message>
        <source>bookmark, %1</source>
        <translation>סימנייה, %1</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>פרקים</translation>
    </message>
    <message>
        <source>Sections position</source>
        <translation>מקום ברשימת הפרקים</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Commentary</source>
        <translation>פירוש</translation>
    </message>
    <message>
        <source>Main text</source>
        <translation>הטקסט</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>העתקה</translation>
    </message>
    <message>
        <source>Copy without points</source>
        <translation>העתקה בלי ניקוד</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>בחירת הכול</translation>
    </message>
    <message>
        <source>Main text position</source>
        <translation>מקום בטקסט</translation>
    </message>
    <message>
        <source>Commentary position</source>
        <translation>מקום בפירוש</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;About</source>
        <translation>&amp;אודות</translation>
    </message>
    <message>
        <source>Check For &amp;Updates</source>
        <translation>בדיקת &amp;עדכונים</translation>
    </message>
    <message>
        <source>&amp;Choose Article</source>
        <translation>&amp;בחירת פרק</translation>
    </message>
    <message>
        <source>Export P&amp;DF…</source>
        <translation>ייצוא ל־&amp;PDF…</translation>
    </message>
    <message>
        <source>P&amp;rint…</source>
        <translation>&amp;הדפסה…</translation>
    </message>
    <message>
        <source>F&amp;ont</source>
        <translation>&amp;גופן</translation>
    </message>
    <message>
        <source>Re&amp;verse</source>
        <translation>היפוך &amp;כיוון</translation>
    </message>
    <message>
        <source>&amp;Night</source>
        <translation>מצב &amp;לילה</translation>
    </message>
    <message>
        <source>&amp;Points</source>
        <translation>&amp;ניקוד</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;יציאה</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;תוכן העניינים</translation>
    </message>
    <message>
        <source>&amp;Bookmark</source>
        <translation>&amp;סימנייה</translation>
    </message>
    <message>
        <source>&amp;Previous Article</source>
        <translation>הפרק ה&amp;קודם</translation>
    </message>
    <message>
        <source>&amp;Next Article</source>
        <translation>הפרק ה&amp;בא</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;חיפוש</translation>
    </message>
    <message>
        <source>Search A&amp;gain</source>
        <translation>חיפוש &amp;שוב</translation>
    </message>
    <message>
        <source>Go to &amp;Verse…</source>
        <translation>מעבר ל&amp;פסוק…</translation>
    </message>
    <message>
        <source>Bac&amp;k</source>
        <translation>&amp;אחורה</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>ק&amp;דימה</translation>
    </message>
    <message>
        <source>1/&amp;4 Screen</source>
        <translation>1/&amp;4 מהמסך</translation>
    </message>
    <message>
        <source>1/&amp;3 Screen</source>
        <translation>1/&amp;3 מהמסך</translation>
    </message>
    <message>
        <source>1/&amp;2 Screen</source>
        <translation>1/&amp;2 מהמסך</translation>
    </message>
    <message>
        <source>2/3 Screen</source>
        <translation>2/3 מהמסך</translation>
    </message>
    <message>
        <source>3/4 Screen</source>
        <translation>3/4 מהמסך</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;ללא</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;קובץ</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;מעבר</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>&amp;תחתית</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Resource not found</source>
        <translation>המשאב לא נמצא</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>שגיאה</translation>
    </message>
    <message>
        <source>No web browser could open this address:

%1

Copy it into a browser to open it there.</source>
        <translation>אף דפדפן לא הצליח לפתוח את הכתובת הזו:

%1

העתיקו אותה לדפדפן כדי לפתוח אותה שם.</translation>
    </message>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>לא ניתן היה לשמור את ההגדרות שלך: %1</translation>
    </message>
    <message>
        <source>Your settings could not be read: %1.

This run starts from the defaults and saves at exit only what it changes.</source>
        <translation>לא ניתן היה לקרוא את ההגדרות שלך: %1.

הפעם התוכנה מתחילה מברירות המחדל, וביציאה שומרת רק את מה שהשתנה.</translation>
    </message>
    <message>
        <source>There is not enough memory, aborting</source>
        <translation>אין די זיכרון, התוכנה נסגרת</translation>
    </message>
    <message>
        <source>UnCompress() buffer error!</source>
        <translation>שגיאת חוצץ ב־UnCompress()‎!</translation>
    </message>
    <message>
        <source>Remove Bookmark?

Cancel - Don&apos;t ask again</source>
        <translation>להסיר את הסימנייה?

ביטול - לא לשאול שוב</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>סימנייה</translation>
    </message>
    <message>
        <source>Not Found!</source>
        <translation>לא נמצא!</translation>
    </message>
    <message>
        <source>Your settings could not be saved.</source>
        <translation>לא ניתן היה לשמור את ההגדרות שלך.</translation>
    </message>
    <message>
        <source>Your settings could not be read.</source>
        <translation>לא ניתן היה לקרוא את ההגדרות שלך.</translation>
    </message>
</context>
<context>
    <name>Print</name>
    <message>
        <source>Export PDF</source>
        <translation>ייצוא ל־PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>קובצי PDF ‏(*.pdf)</translation>
    </message>
    <message>
        <source>The PDF file could not be written: %1</source>
        <translation>לא ניתן היה לכתוב את קובץ ה־PDF: ‏%1</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>הדפסה</translation>
    </message>
    <message>
        <source>The article could not be printed.</source>
        <translation>לא ניתן היה להדפיס את הפרק.</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>space</source>
        <translation>רווח</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>מקלדת</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>חיפוש</translation>
    </message>
</context>
<context>
    <name>ToolTip</name>
    <message>
        <source>Close</source>
        <translation>סגירה</translation>
    </message>
    <message>
        <source>Previous Article</source>
        <translation>הפרק הקודם</translation>
    </message>
    <message>
        <source>Choose Article</source>
        <translation>בחירת פרק</translation>
    </message>
    <message>
        <source>Next Article</source>
        <translation>הפרק הבא</translation>
    </message>
    <message>
        <source>Choose Font</source>
        <translation>בחירת גופן</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>חיפוש</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>חיפוש חוזר</translation>
    </message>
</context>
</TS>
