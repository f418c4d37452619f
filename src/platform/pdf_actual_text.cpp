#include "platform/pdf_actual_text.h"

#include <zlib.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>

#include "platform/qt_conversions.h"

void PdfTextLog::NewPage() {
    pages.emplace_back();
    open = false;
}

void PdfTextLog::Begin(std::u16string_view text) {
    if (pages.empty()) NewPage();
    PageTextObjects& page = pages.back();
    page.spans.push_back(ActualTextSpan{page.count, 0, std::u16string(text)});
    open = true;
}

void PdfTextLog::Drawn(std::int32_t textObjects) {
    if (pages.empty()) NewPage();
    PageTextObjects& page = pages.back();
    page.count += textObjects;
    if (open) page.spans.back().count += textObjects;
}

void PdfTextLog::End() {
    // A span around nothing drawn (a word of spaces or of glyphs the face lacks) is dropped.
    if (open && !pages.empty() && pages.back().spans.back().count == 0)
        pages.back().spans.pop_back();
    open = false;
}

namespace {

// One indirect object of the file: its bytes run from offset to the next object's offset (or to
// the cross-reference table).
struct PdfObject {
    std::size_t offset = 0;
    std::size_t end = 0;
    std::string generation;  // the five digits of its cross-reference entry
};

// The file as the writer left it: a header, the objects, one cross-reference table with one
// subsection, a trailer.
struct PdfFile {
    std::map<std::int32_t, PdfObject> objects;  // in use, by number
    std::int32_t size = 0;                      // entries in the table
    std::vector<std::string> freeEntries;       // by number: the entry of a free object, else ""
    std::string trailer;                        // from "trailer" up to "startxref"
    std::size_t tableOffset = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

std::optional<std::int64_t> NumberAt(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start || at - start > 12) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = start; i < at; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// A number of digits alone, up to the largest object number or offset this file may hold.
std::optional<std::int32_t> Whole(std::string_view digits) {
    std::size_t at = 0;
    const std::optional<std::int64_t> value = NumberAt(digits, at);
    if (!value || at != digits.size() || *value > INT32_MAX) return std::nullopt;
    return std::int32_t(*value);
}

std::optional<PdfFile> ReadStructure(const std::string& pdf) {
    const std::size_t startxref = pdf.rfind("startxref");
    if (startxref == std::string::npos) return std::nullopt;
    std::size_t at = startxref + 9;
    const std::optional<std::int64_t> table = NumberAt(pdf, at);
    if (!table || std::size_t(*table) >= startxref || pdf.compare(*table, 4, "xref") != 0)
        return std::nullopt;
    PdfFile file;
    file.tableOffset = std::size_t(*table);
    at = file.tableOffset + 4;
    const std::optional<std::int64_t> firstNumber = NumberAt(pdf, at);
    const std::optional<std::int64_t> count = NumberAt(pdf, at);
    if (!firstNumber || *firstNumber != 0 || !count || *count <= 0 || *count > 1000000)
        return std::nullopt;
    while (at < pdf.size() && IsSpace(pdf[at])) ++at;
    file.size = std::int32_t(*count);
    file.freeEntries.resize(std::size_t(file.size));
    for (std::int32_t number = 0; number < file.size; ++number, at += 20) {
        if (at + 20 > startxref) return std::nullopt;
        const std::string entry = pdf.substr(at, 20);
        if (entry[10] != ' ' || entry[16] != ' ' || (entry[17] != 'n' && entry[17] != 'f'))
            return std::nullopt;
        if (entry[17] == 'f') {
            file.freeEntries[std::size_t(number)] = entry;
            continue;
        }
        const std::optional<std::int32_t> offset = Whole(std::string_view(entry).substr(0, 10));
        if (!offset || std::size_t(*offset) >= file.tableOffset) return std::nullopt;
        PdfObject object;
        object.offset = std::size_t(*offset);
        object.generation = entry.substr(11, 5);
        file.objects[number] = object;
    }
    // A second subsection, an earlier table or a cross-reference stream: not this writer's kind.
    const std::size_t trailer = pdf.find("trailer", at);
    if (trailer != at || trailer > startxref) return std::nullopt;
    file.trailer = pdf.substr(trailer, startxref - trailer);
    if (file.trailer.find("/Prev") != std::string::npos ||
        file.trailer.find("/XRefStm") != std::string::npos)
        return std::nullopt;

    std::vector<std::size_t> starts;
    for (const auto& [number, object] : file.objects) starts.push_back(object.offset);
    std::sort(starts.begin(), starts.end());
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end()) return std::nullopt;
    for (auto& [number, object] : file.objects) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), object.offset);
        object.end = next == starts.end() ? file.tableOffset : *next;
        std::size_t head = object.offset;
        const std::optional<std::int64_t> own = NumberAt(pdf, head);
        if (!own || *own != number) return std::nullopt;
    }
    return file;
}

// The object's bytes up to its stream, if it has one: its dictionary and the rest.
std::string_view HeadOf(const std::string& pdf, const PdfObject& object) {
    const std::string_view bytes(pdf.data() + object.offset, object.end - object.offset);
    const std::size_t stream = bytes.find("stream");
    return bytes.substr(0, std::min(stream, bytes.size()));
}

std::optional<std::int32_t> Reference(std::string_view head, const char* key) {
    const std::string text(head);
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(std::string(key) + R"(\s+(\d+)\s+\d+\s+R)")))
        return std::nullopt;
    return Whole(match[1].str());
}

std::vector<std::int32_t> PageNumbers(const std::string& pdf, const PdfFile& file) {
    std::vector<std::int32_t> pages;
    const std::optional<std::int32_t> root = Reference(file.trailer, "/Root");
    if (!root || !file.objects.contains(*root)) return pages;
    const std::optional<std::int32_t> tree =
        Reference(HeadOf(pdf, file.objects.at(*root)), "/Pages");
    if (!tree || !file.objects.contains(*tree)) return pages;
    const std::string head(HeadOf(pdf, file.objects.at(*tree)));
    std::smatch kids;
    if (!std::regex_search(head, kids, std::regex(R"(/Kids\s*\[([^\]]*)\])"))) return pages;
    const std::string list = kids[1].str();
    const std::regex reference(R"((\d+)\s+\d+\s+R)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), reference);
         it != std::sregex_iterator(); ++it) {
        const std::optional<std::int32_t> page = Whole((*it)[1].str());
        if (!page) return {};
        pages.push_back(*page);
    }
    return pages;
}

std::optional<std::string> Inflate(std::string_view data) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) result = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> Deflate(std::string_view data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

// Where each text object of a content stream begins (its BT) and ends (after its ET). None when
// the stream holds what this scan cannot step over (an inline image) or unpaired operators.
struct TextObjectPlaces {
    std::vector<std::size_t> begins;
    std::vector<std::size_t> ends;
};

std::optional<TextObjectPlaces> FindTextObjects(std::string_view content) {
    TextObjectPlaces places;
    std::size_t at = 0;
    while (at < content.size()) {
        const char c = content[at];
        if (IsSpace(c)) {
            ++at;
        } else if (c == '%') {
            while (at < content.size() && content[at] != '\n' && content[at] != '\r') ++at;
        } else if (c == '(') {
            int depth = 0;
            for (; at < content.size(); ++at) {
                if (content[at] == '\\') {
                    ++at;
                } else if (content[at] == '(') {
                    ++depth;
                } else if (content[at] == ')' && --depth == 0) {
                    ++at;
                    break;
                }
            }
        } else if (c == '<' && at + 1 < content.size() && content[at + 1] != '<') {
            const std::size_t close = content.find('>', at);
            if (close == std::string_view::npos) return std::nullopt;
            at = close + 1;
        } else if (c == '<' || c == '>') {
            at += (at + 1 < content.size() && content[at + 1] == c) ? 2 : 1;
        } else if (c == '/' || !IsDelimiter(c)) {
            const std::size_t start = at++;
            while (at < content.size() && !IsSpace(content[at]) && !IsDelimiter(content[at])) ++at;
            const std::string_view word = content.substr(start, at - start);
            if (word == "BI") return std::nullopt;
            if (word == "BT") {
                if (places.begins.size() != places.ends.size()) return std::nullopt;
                places.begins.push_back(start);
            } else if (word == "ET") {
                if (places.begins.size() != places.ends.size() + 1) return std::nullopt;
                places.ends.push_back(at);
            }
        } else {
            ++at;  // [ ] { } )
        }
    }
    if (places.begins.size() != places.ends.size()) return std::nullopt;
    return places;
}

using qt_surface::IsMark;

bool IsLeftToRight(char16_t c) {
    switch (QChar::direction(char32_t(c))) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
            return true;
        default:
            return false;
    }
}

bool JoinsLeftToRight(char16_t c) {
    switch (QChar::direction(char32_t(c))) {
        case QChar::DirCS:
        case QChar::DirES:
        case QChar::DirET:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Text on a PDF page stands in the order of its glyphs, left to right, and a reader puts a
// right-to-left line into reading order itself, turning its characters round but for the runs of
// left-to-right letters and digits. A marked word's text replaces its glyphs in that order, so it
// is stored as they stand: a reader spreads it left to right over the word's box and then turns it
// round with the rest of the line (poppler does exactly that; stored in reading order, "beresheet
// perek yod-bet" came back with every word spelt backwards and the words' order turned). So the
// characters go in reverse, each point ahead of its letter, with runs of digits or Latin letters
// (and the separators between them, as in 12:3) kept in their own order. Turned round by the
// reader, it is the book's text in reading order, as copying it from the page gives it.
std::u16string InDrawingOrder(std::u16string_view text) {
    // Where the character carrying the mark (or the character itself) at at stands.
    const auto baseOf = [&](std::size_t at) {
        while (at > 0 && IsMark(text[at])) --at;
        return at;
    };
    std::u16string out;
    out.reserve(text.size());
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = baseOf(end - 1);
        if (!IsLeftToRight(text[start])) {
            out += text[end - 1];
            --end;
            continue;
        }
        // Back over left-to-right characters with their marks and the separators between them.
        while (start > 0) {
            const std::size_t before = baseOf(start - 1);
            if (IsLeftToRight(text[before])) {
                start = before;
            } else if (JoinsLeftToRight(text[before]) && before > 0 &&
                       IsLeftToRight(text[baseOf(before - 1)])) {
                start = baseOf(before - 1);
            } else {
                break;
            }
        }
        out.append(text.substr(start, end - start));
        end = start;
    }
    return out;
}

namespace {

std::string ActualTextOperator(const std::u16string& text) {
    std::string hex = "/Span <</ActualText <FEFF";
    char unit[5];
    for (const char16_t c : InDrawingOrder(text)) {
        std::snprintf(unit, sizeof unit, "%04X", unsigned(c));
        hex += unit;
    }
    return hex + ">>> BDC\n";
}

// The content with each span's text objects inside its marked content, or none when the page's
// text objects are not the ones the log counted.
std::optional<std::string> WithSpans(std::string_view content, const PageTextObjects& page) {
    const std::optional<TextObjectPlaces> places = FindTextObjects(content);
    if (!places || places->begins.size() != std::size_t(page.count)) return std::nullopt;
    std::string out;
    std::size_t copied = 0;
    std::int32_t next = 0;  // the first text object no span has taken yet
    for (const ActualTextSpan& span : page.spans) {
        if (span.first < next || span.count <= 0 || span.first + span.count > page.count)
            return std::nullopt;
        const std::size_t begin = places->begins[std::size_t(span.first)];
        const std::size_t end = places->ends[std::size_t(span.first + span.count - 1)];
        out.append(content.substr(copied, begin - copied));
        out += ActualTextOperator(span.text);
        out.append(content.substr(begin, end - begin));
        out += "\nEMC";
        copied = end;
        next = span.first + span.count;
    }
    out.append(content.substr(copied));
    return out;
}

// A content stream object given new stream data: its dictionary with the new length (direct, or
// in the length object, whose new bytes go to replaced), the data, and what followed the old data.
struct StreamObject {
    std::size_t dataStart = 0;
    std::size_t dataLength = 0;
    std::optional<std::int32_t> lengthObject;
};

std::optional<StreamObject> StreamOf(const std::string& pdf, const PdfFile& file,
                                     const PdfObject& object) {
    const std::string_view head = HeadOf(pdf, object);
    const std::string text(head);
    // One filter, zlib's, without parameters: the only kind this rewrite can give back.
    if (!std::regex_search(text, std::regex(R"(/Filter\s*/FlateDecode[\s/>])")) ||
        text.find("/DecodeParms") != std::string::npos)
        return std::nullopt;
    StreamObject stream;
    std::size_t at = object.offset + head.size();
    if (pdf.compare(at, 6, "stream") != 0) return std::nullopt;
    at += 6;
    if (pdf.compare(at, 2, "\r\n") == 0) {
        at += 2;
    } else if (pdf[at] == '\n') {
        ++at;
    } else {
        return std::nullopt;
    }
    stream.dataStart = at;
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"(/Length\s+(\d+)(\s+\d+\s+R)?)")))
        return std::nullopt;
    const std::optional<std::int32_t> number = Whole(match[1].str());
    if (!number) return std::nullopt;
    std::int64_t length = *number;
    if (match[2].matched) {
        stream.lengthObject = *number;
        const auto it = file.objects.find(*stream.lengthObject);
        if (it == file.objects.end()) return std::nullopt;
        std::size_t value = it->second.offset;
        NumberAt(pdf, value);
        NumberAt(pdf, value);
        while (value < pdf.size() && IsSpace(pdf[value])) ++value;
        if (pdf.compare(value, 3, "obj") != 0) return std::nullopt;
        value += 3;
        const std::optional<std::int64_t> direct = NumberAt(pdf, value);
        if (!direct) return std::nullopt;
        length = *direct;
    }
    if (length < 0 || stream.dataStart + std::size_t(length) > object.end) return std::nullopt;
    stream.dataLength = std::size_t(length);
    return stream;
}

}  // namespace

int AddActualText(std::string& pdf, const PdfTextLog& log) {
    const std::optional<PdfFile> file = ReadStructure(pdf);
    if (!file) return -1;
    const std::vector<std::int32_t> pages = PageNumbers(pdf, *file);
    if (pages.empty()) return -1;

    std::map<std::int32_t, std::string> replaced;  // new bytes of objects, by number
    int changed = 0;
    for (std::size_t i = 0; i < pages.size() && i < log.pages.size(); ++i) {
        if (log.pages[i].spans.empty() || !file->objects.contains(pages[i])) continue;
        const std::optional<std::int32_t> contents =
            Reference(HeadOf(pdf, file->objects.at(pages[i])), "/Contents");
        if (!contents || !file->objects.contains(*contents) || replaced.contains(*contents))
            continue;
        const PdfObject& object = file->objects.at(*contents);
        const std::optional<StreamObject> stream = StreamOf(pdf, *file, object);
        if (!stream) continue;
        const std::optional<std::string> content =
            Inflate(std::string_view(pdf).substr(stream->dataStart, stream->dataLength));
        if (!content) continue;
        const std::optional<std::string> spanned = WithSpans(*content, log.pages[i]);
        if (!spanned) continue;
        const std::optional<std::string> data = Deflate(*spanned);
        if (!data) continue;
        std::string head = pdf.substr(object.offset, stream->dataStart - object.offset);
        const std::string length = std::to_string(data->size());
        if (stream->lengthObject) {
            const std::string& generation = file->objects.at(*stream->lengthObject).generation;
            replaced[*stream->lengthObject] = std::to_string(*stream->lengthObject) + " " +
                                              std::to_string(Whole(generation).value_or(0)) +
                                              " obj\n" + length + "\nendobj\n";
        } else {
            head = std::regex_replace(head, std::regex(R"(/Length\s+\d+)"), "/Length " + length,
                                      std::regex_constants::format_first_only);
        }
        const std::size_t tail = stream->dataStart + stream->dataLength;
        replaced[*contents] = head + *data + pdf.substr(tail, object.end - tail);
        ++changed;
    }
    if (changed == 0) return 0;

    // The objects again in the order they stood, then a new table with their new places.
    std::vector<std::pair<std::size_t, std::int32_t>> order;
    for (const auto& [number, object] : file->objects) order.emplace_back(object.offset, number);
    std::sort(order.begin(), order.end());
    std::string out = pdf.substr(0, order.front().first);
    std::map<std::int32_t, std::size_t> places;
    for (const auto& [offset, number] : order) {
        places[number] = out.size();
        const auto it = replaced.find(number);
        const PdfObject& object = file->objects.at(number);
        if (it != replaced.end()) {
            out += it->second;
        } else {
            out.append(pdf, object.offset, object.end - object.offset);
        }
    }
    const std::size_t table = out.size();
    out += "xref\n0 " + std::to_string(file->size) + "\n";
    char entry[32];
    for (std::int32_t number = 0; number < file->size; ++number) {
        const auto place = places.find(number);
        if (place == places.end()) {
            out += file->freeEntries[std::size_t(number)];
            continue;
        }
        std::snprintf(entry, sizeof entry, "%010zu %s n \n", place->second,
                      file->objects.at(number).generation.c_str());
        out += entry;
    }
    out += file->trailer + "startxref\n" + std::to_string(table) + "\n%%EOF\n";
    pdf = std::move(out);
    return changed;
}

int AddActualText(const QString& path, const PdfTextLog& log) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = in.readAll();
    in.close();
    std::string pdf(bytes.constData(), std::size_t(bytes.size()));
    const int changed = AddActualText(pdf, log);
    if (changed <= 0) return changed;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(pdf.data(), qint64(pdf.size())) != qint64(pdf.size()) || !out.commit())
        return -1;
    return changed;
}
