#include "FileDefaults.h"

#include "Platform/JsonPullReader.h"
#include "Platform/Utf8.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "Defaults";
constexpr const char* kFileName = "defaults.json";

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const Data& data) {
    std::string out;
    out.resize((data.size() + 2) / 3 * 4);
    std::size_t o = 0;
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t v =
            (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        out[o++] = kBase64[(v >> 18) & 63];
        out[o++] = kBase64[(v >> 12) & 63];
        out[o++] = kBase64[(v >> 6) & 63];
        out[o++] = kBase64[v & 63];
    }
    if (i < data.size()) {
        std::uint32_t v = std::uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) {
            v |= std::uint32_t(data[i + 1]) << 8;
        }
        out[o++] = kBase64[(v >> 18) & 63];
        out[o++] = kBase64[(v >> 12) & 63];
        out[o++] = i + 1 < data.size() ? kBase64[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

// Strict: padded, canonical, nothing but the alphabet.
std::optional<Data> base64Decode(const std::string& text) {
    static const auto table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int k = 0; k < 64; ++k) {
            t[static_cast<unsigned char>(kBase64[k])] = k;
        }
        return t;
    }();
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Data out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int a = table[static_cast<unsigned char>(text[i])];
        const int b = table[static_cast<unsigned char>(text[i + 1])];
        const char c3 = text[i + 2];
        const char c4 = text[i + 3];
        if (a < 0 || b < 0) {
            return std::nullopt;
        }
        if (last && c3 == '=' && c4 == '=') {
            if (b & 15) {
                return std::nullopt;
            }
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            break;
        }
        const int c = table[static_cast<unsigned char>(c3)];
        if (c < 0) {
            return std::nullopt;
        }
        if (last && c4 == '=') {
            if (c & 3) {
                return std::nullopt;
            }
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            out.push_back(static_cast<std::uint8_t>(((b & 15) << 4) | (c >> 2)));
            break;
        }
        const int d = table[static_cast<unsigned char>(c4)];
        if (d < 0) {
            return std::nullopt;
        }
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) |
                                (std::uint32_t(c) << 6) | std::uint32_t(d);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// The file is written by hand and read without a tree: a general JSON library
// spends most of its time on the one long base64 text of the session history.
class TextWriter {
public:
    void raw(std::string_view text) { m_out.append(text); }
    void string(const std::string& text) {
        const std::string* valid = &text;
        std::string replaced;
        if (!utf8::isValid(text)) {
            // Not UTF-8: replacement characters rather than failing every later save.
            replaced = utf8::encode(utf8::decode(text));
            valid = &replaced;
        }
        static constexpr char hex[] = "0123456789abcdef";
        m_out.push_back('"');
        std::size_t run = 0;
        const std::string& t = *valid;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto c = static_cast<unsigned char>(t[i]);
            if (c >= 0x20 && c != '"' && c != '\\') {
                continue;
            }
            m_out.append(t, run, i - run);
            run = i + 1;
            if (c == '"' || c == '\\') {
                m_out.push_back('\\');
                m_out.push_back(static_cast<char>(c));
            } else {
                m_out += "\\u00";
                m_out.push_back(hex[c >> 4]);
                m_out.push_back(hex[c & 15]);
            }
        }
        m_out.append(t, run, std::string::npos);
        m_out.push_back('"');
    }
    template <typename Number> void number(Number value) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

void writeEntry(TextWriter& out, const DefaultsValue& value) {
    out.raw("{\"type\":");
    if (const auto* b = std::get_if<bool>(&value)) {
        out.raw("\"bool\",\"value\":");
        out.raw(*b ? "true" : "false");
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out.raw("\"integer\",\"value\":");
        out.number(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        out.raw("\"double\",\"value\":");
        // JSON has no infinities or NaN: those are written as text.
        if (std::isnan(*d)) {
            out.raw("\"nan\"");
        } else if (std::isinf(*d)) {
            out.raw(*d > 0 ? "\"inf\"" : "\"-inf\"");
        } else {
            out.number(*d);
        }
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        out.raw("\"string\",\"value\":");
        out.string(*s);
    } else {
        out.raw("\"data\",\"value\":\"");
        out.raw(base64Encode(std::get<Data>(value)));
        out.raw("\"");
    }
    out.raw("}");
}

std::optional<DefaultsValue> readEntry(JsonPullReader& reader) {
    using Kind = JsonPullReader::Kind;
    using NumberKind = JsonPullReader::Number::Kind;
    std::string type;
    bool hasType = false;
    Kind valueKind = Kind::Invalid;
    bool boolean = false;
    JsonPullReader::Number number;
    std::string text;
    if (!reader.beginObject()) {
        return std::nullopt;
    }
    std::string key;
    while (reader.nextMember(key)) {
        bool ok = false;
        if (key == "type") {
            hasType = reader.peek() == Kind::String && reader.readString(type);
            ok = hasType || reader.skipValue();
        } else if (key == "value") {
            valueKind = reader.peek();
            switch (valueKind) {
            case Kind::Boolean:
                ok = reader.readBoolean(boolean);
                break;
            case Kind::Number:
                ok = reader.readNumber(number);
                break;
            case Kind::String:
                ok = reader.readString(text);
                break;
            default:
                ok = reader.skipValue();
            }
        } else {
            ok = reader.skipValue();
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (reader.failed() || !hasType) {
        return std::nullopt;
    }
    if (type == "bool" && valueKind == Kind::Boolean) {
        return DefaultsValue(boolean);
    }
    if (type == "integer" && valueKind == Kind::Number && number.kind == NumberKind::Integer) {
        return DefaultsValue(number.integer);
    }
    if (type == "double" && valueKind == Kind::Number) {
        return DefaultsValue(number.value);
    }
    if (type == "double" && valueKind == Kind::String) {
        if (text == "nan") {
            return DefaultsValue(std::nan(""));
        }
        if (text == "inf" || text == "-inf") {
            return DefaultsValue(text == "inf" ? HUGE_VAL : -HUGE_VAL);
        }
        return std::nullopt;
    }
    if (type == "string" && valueKind == Kind::String) {
        return DefaultsValue(std::move(text));
    }
    if (type == "data" && valueKind == Kind::String) {
        if (auto data = base64Decode(text)) {
            return DefaultsValue(std::move(*data));
        }
    }
    return std::nullopt;
}

std::string utcStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    return stamp;
}

std::string errnoText() {
    return std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

FileDefaults::FileDefaults(std::string folder, Log* log)
    : m_folder(std::move(folder)), m_path(m_folder + "/" + kFileName), m_log(log) {
    load();
}

std::string FileDefaults::standardFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) {
        return std::string(config) + "/tolvin";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/tolvin";
}

void FileDefaults::logError(const std::string& message) const {
    if (m_log) {
        m_log->error(kLogCategory, message);
    }
}

void FileDefaults::load() {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        return;
    }
    std::string bytes;
    bool readable = fd >= 0;
    if (readable) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                readable = false;
                break;
            }
            if (n == 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    if (readable) {
        if (auto values = parse(bytes)) {
            m_stored = std::move(*values);
            return;
        }
    }
    // Never overwrite what could not be read: move it aside first.
    std::string aside = m_path + ".unreadable-" + utcStamp();
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n) {
        aside = m_path + ".unreadable-" + utcStamp() + "-" + std::to_string(n);
    }
    if (::rename(m_path.c_str(), aside.c_str()) == 0) {
        logError("Couldn't read " + m_path + "; moved it aside to " + aside);
    } else {
        m_writesRefused = true;
        logError("Couldn't read " + m_path + " nor move it aside (" + errnoText() +
                 "); changes will not be saved");
    }
}

std::optional<std::map<std::string, DefaultsValue>> FileDefaults::parse(const std::string& bytes) {
    JsonPullReader reader(bytes);
    std::map<std::string, DefaultsValue> values;
    if (!reader.beginObject()) {
        return std::nullopt;
    }
    // A repeated key: the last one counts, as in common JSON readers.
    std::map<std::string, std::optional<DefaultsValue>> entries;
    std::string key;
    while (reader.nextMember(key)) {
        if (reader.peek() == JsonPullReader::Kind::Object) {
            entries.insert_or_assign(key, readEntry(reader));
        } else {
            entries.insert_or_assign(key, std::nullopt);
            reader.skipValue();
        }
    }
    if (!reader.finish()) {
        return std::nullopt;
    }
    for (auto& [name, entry] : entries) {
        if (!entry) {
            return std::nullopt;
        }
        values.emplace(name, std::move(*entry));
    }
    return values;
}

std::string FileDefaults::serialize(const std::map<std::string, DefaultsValue>& values) {
    TextWriter out;
    out.raw("{");
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) {
            out.raw(",");
        }
        first = false;
        out.string(key);
        out.raw(":");
        writeEntry(out, value);
    }
    out.raw("}");
    return out.take();
}

bool FileDefaults::ensureFolder() {
    if (m_folderChecked) {
        return true;
    }
    // Create missing parents too, private like the folder itself.
    for (std::size_t slash = m_folder.find('/', 1);; slash = m_folder.find('/', slash + 1)) {
        const std::string part = m_folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            logError("Couldn't create the folder " + part + ": " + errnoText());
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    if (::stat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        logError("Couldn't use the folder " + m_folder);
        return false;
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(m_folder.c_str(), 0700) != 0) {
        logError("Couldn't make the folder " + m_folder + " private: " + errnoText());
    }
    m_folderChecked = true;
    return true;
}

bool FileDefaults::write() {
    if (m_writesRefused) {
        logError("Not saving " + m_path + ": its unreadable content is still in place");
        return false;
    }
    if (!ensureFolder()) {
        return false;
    }
    const std::string bytes = serialize(m_stored);
    std::string temp = m_folder + "/." + kFileName + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        logError("Couldn't create a temporary file in " + m_folder + ": " + errnoText());
        return false;
    }
    auto fail = [&](const std::string& step) {
        logError("Couldn't " + step + " " + temp + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd, 0600) != 0) {
        const bool ok = fail("set the mode of");
        ::close(fd);
        return ok;
    }
    if (!writeAll(fd, bytes)) {
        const bool ok = fail("write");
        ::close(fd);
        return ok;
    }
    if (::fsync(fd) != 0) {
        const bool ok = fail("flush");
        ::close(fd);
        return ok;
    }
    if (::close(fd) != 0) {
        return fail("close");
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        return fail("rename to " + m_path + " the file");
    }
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0) {
            logError("Couldn't flush the folder " + m_folder + ": " + errnoText());
        }
        ::close(dir);
    }
    return true;
}

void FileDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        m_registered[key] = value;
    }
}

std::optional<DefaultsValue> FileDefaults::object(const std::string& key) const {
    if (auto it = m_stored.find(key); it != m_stored.end()) {
        return it->second;
    }
    if (auto it = m_registered.find(key); it != m_registered.end()) {
        return it->second;
    }
    return std::nullopt;
}

bool FileDefaults::hasStoredValue(const std::string& key) const {
    return m_stored.count(key) != 0;
}

void FileDefaults::set(const std::string& key, const DefaultsValue& value) {
    m_stored[key] = value;
    write();
    changed(key);
}

void FileDefaults::remove(const std::string& key) {
    if (m_stored.erase(key) == 0) {
        return;
    }
    write();
    changed(key);
}

Subscription FileDefaults::observe(const std::string& key, std::function<void()> handler) {
    auto& signal = m_observers[key];
    if (!signal) {
        signal = std::make_shared<Signal<>>();
    }
    return signal->subscribe(std::move(handler));
}

void FileDefaults::changed(const std::string& key) {
    if (auto it = m_observers.find(key); it != m_observers.end()) {
        auto signal = it->second;
        signal->notify();
    }
}

} // namespace tolvin
