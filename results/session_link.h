// A session as the text of a page's address fragment: every press's theta
// text and "Clear values" tick, run-length coded, whether the ancestors are
// covered, the decimal separator the texts were typed with, and an
// exercise's hidden theta. The random source starts from the same state in
// every run, so replaying these presses gives back the whole window.
//
// The text, "v1" then fields "&key=value" (each at most once, in any order):
//   d=S    the separator, one byte, percent-encoded like a text: one that
//          UsableDecimalSeparator accepts;
//   h=1    the ancestors are covered;
//   e=X    the hidden theta, standing in for t= as text 0: '~' and 40
//          base64url characters holding a random 48-bit salt, then the
//          text's length and the text ('.' as separator) padded to
//          kMaxHiddenThetaBytes, XORed with a sequence the salt starts. The
//          same theta gives a new code each time and every code is as long,
//          so neither comparing codes nor their length tells theta. Links
//          written before the salt hold the text XORed with a fixed
//          sequence, in base64url without padding, and still read.
//          Obscures theta from a glance, no more;
//   t=A,B  the distinct theta texts, each percent-encoded (every byte
//          outside A-Z a-z 0-9 - . _ ~ as %XX);
//   p=R.R  the presses in order as runs: a text's index, 'n' (not ticked)
//          or 'c' (ticked), then the run's length when it is 2 or more.
// Numbers have no leading zeros, so each session has one text: 10,000 presses
// of one theta are "v1&d=.&t=0.2&p=0n10000".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkage::web {

/// The longest fragment read, and written: far beyond any class's session
/// with a few thetas, far below what a browser's address can hold.
inline constexpr std::size_t kMaxLinkCharacters = 100000;
/// The most presses a link may name.
inline constexpr std::int64_t kMaxLinkPresses = 10'000'000;
/// The longest hidden theta text an exercise link holds.
inline constexpr std::size_t kMaxHiddenThetaBytes = 23;
/// The salts an exercise link holds: 48 bits.
inline constexpr std::uint64_t kExerciseSalts = std::uint64_t{1} << 48;

/// `count` presses in a row with one theta text and one tick.
struct PressRun {
    std::uint32_t text = 0;  // index into SessionLink::texts
    bool clearValues = false;
    std::int64_t count = 1;
    bool operator==(const PressRun&) const = default;
};

struct SessionLink {
    std::optional<char> separator;
    bool ancestorsHidden = false;
    /// An exercise's theta, with '.' as separator; then `texts` is empty and
    /// every run names text 0, this one.
    std::optional<std::string> hiddenTheta;
    /// The hidden theta's salt, below kExerciseSalts; none in an exercise
    /// from a link written before salts, which is written back as it came.
    std::optional<std::uint64_t> salt;
    std::vector<std::string> texts;
    std::vector<PressRun> runs;

    /// Adds one press at the end, as a longer last run when it repeats it.
    /// In an exercise `text` is ignored. Cannot fail beyond running out of
    /// memory.
    void AddPress(std::string_view text, bool clearValues);
    /// All presses the runs hold.
    std::int64_t Presses() const;
    /// The press's text: the hidden theta in an exercise.
    const std::string& Text(const PressRun& run) const { return hiddenTheta ? *hiddenTheta : texts[run.text]; }

    bool operator==(const SessionLink&) const = default;
};

enum class LinkProblem { Malformed, TooLong, TooManyPresses };

/// What a fragment holds: a session, or why it holds none.
struct DecodedLink {
    std::optional<SessionLink> session;
    std::optional<LinkProblem> problem;
};

/// The fragment for `session` as described above, or nothing when it would
/// be longer than `limit` characters (found without writing more than that).
/// Cannot fail beyond running out of memory.
std::optional<std::string> EncodeSessionLink(const SessionLink& session, std::size_t limit = kMaxLinkCharacters);

/// Reads a fragment (a leading '#' is skipped): TooLong beyond
/// kMaxLinkCharacters, looked at before anything else; TooManyPresses when the
/// runs add up to more than kMaxLinkPresses; Malformed for anything else that
/// does not follow the form above, including a run naming a text the link
/// lacks. An empty fragment is an empty session. Time linear in its length;
/// never throws beyond running out of memory.
DecodedLink DecodeSessionLink(std::string_view fragment);

/// The hidden theta's form for e= with `salt` (below kExerciseSalts), or
/// nothing when `theta` is longer than kMaxHiddenThetaBytes.
std::optional<std::string> SaltTheta(std::string_view theta, std::uint64_t salt);

struct SaltedTheta {
    std::string theta;
    std::uint64_t salt = 0;
};
/// SaltTheta's form read back: nothing when `text` is not one it writes.
std::optional<SaltedTheta> UnsaltTheta(std::string_view text);

/// The hidden theta's unsalted form of links written before salts, and
/// back (nothing when `text` is not such a form).
std::string ObscureTheta(std::string_view theta);
std::optional<std::string> RevealTheta(std::string_view text);

}  // namespace linkage::web
