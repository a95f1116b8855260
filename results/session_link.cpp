/*
 * Packs a session into the fragment of a link and reads it back. Encoding writes a version and
 * then fields of the form &key=value: the separator, the hidden-ancestors flag, either a hidden
 * theta or the list of typed texts, and the presses as runs that point into that list. Decoding
 * first splits the fields, then checks each in turn, the texts or hidden theta before the presses,
 * because a run's index is checked against how many texts there are. Input that breaks a rule
 * yields a LinkProblem and no session.
 */
#include "session_link.h"

#include <algorithm>
#include <array>

#include "decimal_separator.h"

namespace linkage::web {

namespace {

// The decoder wants '&' straight after this, so a fragment beginning "v10" is refused and not
// taken for this version.
constexpr std::string_view kVersion = "v1";
// A character's position is its 6-bit value. None of the characters is '&' or '=', so a code can
// stand in a field without escapes, and none is '~', so kSaltedMark tells the two kinds of code
// apart.
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The comma, '&', '=' and '%' are left out, so inside a text they are escaped and cannot be taken
// for the link's own punctuation. A '.' may stay, because only the presses are split at dots.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendEncoded(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
}

// Reads what AppendEncoded writes, and hex digits in lower case too. A character that
// AppendEncoded would have escaped is refused when it stands bare.
std::optional<std::string> Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must be there: in "%2" at the start, i + 2 is 2, the size, so it is
            // refused, while "%2C" has size 3 and passes.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (Unreserved(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

/// A whole number without sign or leading zero, at most `most`; nothing for
/// anything else, or when it is larger (then `tooLarge` is set).
std::optional<std::int64_t> Count(std::string_view digits, std::int64_t most, bool& tooLarge) {
    if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Checked before each digit, so no count of any length overflows.
        if (value > most / 10) {
            tooLarge = true;
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The check in the loop lets a last digit go over by a little: with `most` 25, the 2 passes
    // and the value becomes 29, which is caught here.
    if (value > most) {
        tooLarge = true;
        return std::nullopt;
    }
    return value;
}

// The key stream the hidden theta is XORed with: any fixed sequence will do,
// as long as a digit never shows through as itself.
unsigned char KeyByte(std::size_t i) { return static_cast<unsigned char>(0xA7 + 37 * i); }

constexpr char kSaltedMark = '~';
constexpr std::size_t kSaltBytes = 6;
constexpr std::size_t kSaltedBytes = kSaltBytes + 1 + kMaxHiddenThetaBytes;  // 30: 40 characters

/// The bytes a salt XORs a hidden theta with: splitmix64's outputs from the
/// salt. Anything that scatters one salt's bytes from the next one's will do.
std::array<unsigned char, kSaltedBytes - kSaltBytes> SaltKey(std::uint64_t salt) {
    std::array<unsigned char, kSaltedBytes - kSaltBytes> key{};
    std::uint64_t state = salt;
    // Each round gives 8 bytes, lowest first. Writing and reading both derive the key here, so a
    // change to the constants or the byte order would make salted links already made unreadable.
    for (std::size_t i = 0; i < key.size(); i += 8) {
        state += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        for (std::size_t b = 0; b < 8 && i + b < key.size(); ++b) key[i + b] = static_cast<unsigned char>(z >> (8 * b));
    }
    return key;
}

std::string Base64(std::string_view bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        // Only the low `held` bits of `bits` still count; older ones may shift out at the top. The
        // single byte 77 (01001101) gives 010011, 'T', and leaves 01, which is padded below to
        // 010000, 'Q'.
        while (held >= 6) {
            held -= 6;
            out += kBase64[(bits >> held) & 63];
        }
    }
    if (held > 0) out += kBase64[(bits << (6 - held)) & 63];
    return out;
}

/// The bytes Base64 wrote `text` from, or nothing when a character is outside
/// its alphabet or the text cannot come from it: a lone final character, or
/// bits left over that are not the zero padding Base64 writes.
std::optional<std::string> Unbase64(std::string_view text) {
    // One character beyond a group of four carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = kBase64.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // "TQ" leaves 0000 and is accepted as the byte 77; "TR" leaves 0001 and is refused, so no two
    // texts stand for the same bytes.
    if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace

// The code holds the salt's bytes as they are, lowest first, then the length, the theta and zero
// padding, these three XORed with the salt's key. Padding gives every code the same length,
// whatever the theta's. The salt is reduced before both uses, so salts that are equal after the
// reduction give the same code.
std::optional<std::string> SaltTheta(std::string_view theta, std::uint64_t salt) {
    if (theta.size() > kMaxHiddenThetaBytes) return std::nullopt;
    salt %= kExerciseSalts;
    std::string bytes;
    for (std::size_t b = 0; b < kSaltBytes; ++b) bytes += static_cast<char>(salt >> (8 * b));
    std::string payload(1, static_cast<char>(theta.size()));
    payload += theta;
    payload.resize(kSaltedBytes - kSaltBytes, '\0');
    const auto key = SaltKey(salt);
    for (std::size_t i = 0; i < payload.size(); ++i) bytes += static_cast<char>(static_cast<unsigned char>(payload[i]) ^ key[i]);
    return kSaltedMark + Base64(bytes);
}

std::optional<SaltedTheta> UnsaltTheta(std::string_view text) {
    constexpr std::size_t kCharacters = kSaltedBytes / 3 * 4;
    // The exact length makes the decoded size certain, 30 bytes from 40 characters, which the
    // fixed indexes below rely on.
    if (text.size() != 1 + kCharacters || text.front() != kSaltedMark) return std::nullopt;
    const std::optional<std::string> decoded = Unbase64(text.substr(1));
    if (!decoded) return std::nullopt;
    const std::string& bytes = *decoded;
    SaltedTheta read;
    for (std::size_t b = 0; b < kSaltBytes; ++b) read.salt |= std::uint64_t{static_cast<unsigned char>(bytes[b])} << (8 * b);
    const auto key = SaltKey(read.salt);
    std::string payload;
    for (std::size_t i = kSaltBytes; i < bytes.size(); ++i) {
        payload += static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ key[i - kSaltBytes]);
    }
    const auto length = static_cast<unsigned char>(payload[0]);
    // This bound also keeps 1 + length within the payload for the search and the copy that follow.
    if (length > kMaxHiddenThetaBytes) return std::nullopt;
    // The padding is zeros in the one code SaltTheta writes for this salt.
    if (payload.find_first_not_of('\0', 1 + length) != std::string::npos) return std::nullopt;
    read.theta = payload.substr(1, length);
    return read;
}

// Texts are compared byte for byte, so "0.1" and "0.10" are two entries. Pressing 0.1 twice and
// then 0.2, with the same clearValues, gives the texts 0.1 and 0.2 and the runs 0 twice, 1 once.
// With a hidden theta the text is not stored and each press has index 0, so hiddenTheta must be
// set before the first press is added.
void SessionLink::AddPress(std::string_view text, bool clearValues) {
    std::uint32_t index = 0;
    if (!hiddenTheta) {
        // Sessions hold a few distinct texts; the last one is the likeliest.
        std::size_t found = texts.size();
        for (std::size_t i = texts.size(); i-- > 0;) {
            if (texts[i] == text) {
                found = i;
                break;
            }
        }
        if (found == texts.size()) texts.emplace_back(text);
        index = static_cast<std::uint32_t>(found);
    }
    if (!runs.empty() && runs.back().text == index && runs.back().clearValues == clearValues) {
        ++runs.back().count;
    } else {
        runs.push_back({index, clearValues, 1});
    }
}

std::int64_t SessionLink::Presses() const {
    std::int64_t presses = 0;
    for (const PressRun& run : runs) presses += run.count;
    return presses;
}

std::string ObscureTheta(std::string_view theta) {
    std::string keyed(theta);
    for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i] = static_cast<char>(keyed[i] ^ KeyByte(i));
    return Base64(keyed);
}

std::optional<std::string> RevealTheta(std::string_view text) {
    std::optional<std::string> out = Unbase64(text);
    if (!out) return std::nullopt;
    // XOR with the same key bytes undoes ObscureTheta. There is no check on the result: whatever
    // Unbase64 accepts yields some text, readable as a theta or not.
    for (std::size_t i = 0; i < out->size(); ++i) (*out)[i] = static_cast<char>((*out)[i] ^ KeyByte(i));
    return out;
}

// For the texts 0.1 and 0.2, the first pressed twice and the second once with clearValues, the
// result is "v1&t=0.1,0.2&p=0n2.1c". Nothing is returned when the link would be longer than
// `limit` or when SaltTheta refuses the hidden theta.
std::optional<std::string> EncodeSessionLink(const SessionLink& session, std::size_t limit) {
    std::string out(kVersion);
    if (session.separator) {
        out += "&d=";
        AppendEncoded(out, std::string_view(&*session.separator, 1));
    }
    if (session.ancestorsHidden) out += "&h=1";
    // A hidden theta displaces the texts, as the decoder refuses a link that has both.
    if (session.hiddenTheta) {
        if (session.salt) {
            const std::optional<std::string> code = SaltTheta(*session.hiddenTheta, *session.salt);
            if (!code) return std::nullopt;
            out += "&e=" + *code;
        } else {
            out += "&e=" + ObscureTheta(*session.hiddenTheta);
        }
    } else if (!session.texts.empty()) {
        // An empty list writes no field at all, because "&t=" reads back as one empty text.
        out += "&t=";
        for (std::size_t i = 0; i < session.texts.size(); ++i) {
            if (i > 0) out += ',';
            // Every byte takes at least a character: a text too long for the
            // link is refused before ten megabytes of it are encoded.
            if (out.size() + session.texts[i].size() > limit) return std::nullopt;
            AppendEncoded(out, session.texts[i]);
            if (out.size() > limit) return std::nullopt;
        }
    }
    if (!session.runs.empty()) {
        out += "&p=";
        for (std::size_t i = 0; i < session.runs.size(); ++i) {
            const PressRun& run = session.runs[i];
            if (i > 0) out += '.';
            out += std::to_string(run.text);
            out += run.clearValues ? 'c' : 'n';
            // A count of 1 is left out, and the decoder refuses it when written.
            if (run.count > 1) out += std::to_string(run.count);
            if (out.size() > limit) return std::nullopt;
        }
    }
    if (out.size() > limit) return std::nullopt;
    return out;
}

DecodedLink DecodeSessionLink(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    if (fragment.size() > kMaxLinkCharacters) return {std::nullopt, LinkProblem::TooLong};
    // An empty fragment, or a lone '#', is a fresh session and not an error.
    if (fragment.empty()) return {SessionLink{}, std::nullopt};
    const DecodedLink malformed{std::nullopt, LinkProblem::Malformed};

    if (!fragment.starts_with(kVersion)) return malformed;
    fragment.remove_prefix(kVersion.size());
    std::array<std::optional<std::string_view>, 5> fields;  // d h e t p
    constexpr std::string_view kKeys = "dhetp";
    while (!fragment.empty()) {
        if (fragment.size() < 3 || fragment[0] != '&' || fragment[2] != '=') return malformed;
        const std::size_t key = kKeys.find(fragment[1]);
        // Fields may come in any order, but an unknown key or a second field with the same key
        // spoils the whole link.
        if (key == std::string_view::npos || fields[key]) return malformed;
        fragment.remove_prefix(3);
        // find gives npos for the last field, which min turns into the rest of the fragment.
        const std::size_t end = std::min(fragment.find('&'), fragment.size());
        fields[key] = fragment.substr(0, end);
        fragment.remove_prefix(end);
    }
    const auto& [separator, hidden, exercise, texts, presses] = fields;

    SessionLink session;
    if (separator) {
        const std::optional<std::string> byte = Decoded(*separator);
        // Only a separator the program could have written: any other would
        // make every theta typed afterwards unreadable, or read wrongly.
        if (!byte || byte->size() != 1 || !UsableDecimalSeparator((*byte)[0])) return malformed;
        session.separator = (*byte)[0];
    }
    if (hidden) {
        if (*hidden != "1") return malformed;
        session.ancestorsHidden = true;
    }
    if (exercise) {
        if (texts) return malformed;
        if (exercise->starts_with(kSaltedMark)) {
            std::optional<SaltedTheta> salted = UnsaltTheta(*exercise);
            if (!salted) return malformed;
            session.hiddenTheta = std::move(salted->theta);
            session.salt = salted->salt;
        } else {
            session.hiddenTheta = RevealTheta(*exercise);
            if (!session.hiddenTheta) return malformed;
        }
    }
    if (texts) {
        std::string_view rest = *texts;
        while (true) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            // Splitting comes before decoding, so a comma inside a text, written %2C, does not
            // divide it.
            std::optional<std::string> text = Decoded(rest.substr(0, comma));
            if (!text) return malformed;
            session.texts.push_back(std::move(*text));
            if (comma == rest.size()) break;
            rest.remove_prefix(comma + 1);
        }
    }
    if (presses) {
        // A hidden theta is the one text that runs can point to, at index 0. With neither it nor
        // texts, the highest index allowed below is -1, so that even 0 is refused.
        const std::size_t known = session.hiddenTheta ? 1 : session.texts.size();
        std::string_view rest = *presses;
        std::int64_t total = 0;
        while (true) {
            const std::size_t dot = std::min(rest.find('.'), rest.size());
            const std::string_view run = rest.substr(0, dot);
            const std::size_t tick = run.find_first_of("nc");
            if (tick == std::string_view::npos) return malformed;
            bool tooLarge = false;
            const std::optional<std::int64_t> index =
                Count(run.substr(0, tick), static_cast<std::int64_t>(known) - 1, tooLarge);
            if (!index) return malformed;
            std::int64_t count = 1;
            // In "1c12" the tick is at 1: text 1, values cleared, 12 presses. In "1c" nothing
            // follows the tick and the count stays 1.
            if (tick + 1 < run.size()) {
                const std::optional<std::int64_t> length = Count(run.substr(tick + 1), kMaxLinkPresses, tooLarge);
                // Tested before `length`, which is empty in this case too, so that an excessive
                // count is reported as too many presses and not as a malformed link.
                if (tooLarge) return {std::nullopt, LinkProblem::TooManyPresses};
                if (!length || *length < 2) return malformed;
                count = *length;
            }
            total += count;  // each at most the limit, so the sum stays far from overflow
            if (total > kMaxLinkPresses) return {std::nullopt, LinkProblem::TooManyPresses};
            session.runs.push_back({static_cast<std::uint32_t>(*index), run[tick] == 'c', count});
            if (dot == rest.size()) break;
            rest.remove_prefix(dot + 1);
        }
    }
    return {std::move(session), std::nullopt};
}

}  // namespace linkage::web
