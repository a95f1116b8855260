// The page's script reaches its DemoPage through these C functions (and the
// power run through power_exports.cpp). Every reply is a JSON text in memory
// that the caller frees with free().
#include <emscripten.h>

#include "c_reply.h"
#include "decimal_separator.h"
#include "demo_error.h"
#include "session_texts.h"
#include "demo_page.h"
#include "message_elision.h"
#include "page_texts.h"
#include "text_room.h"
#include "translation.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using linkage::web::CReply;

// The width in the error box's font of `count` UTF-16 units at `units`, as
// the page's handler measures it (the page sets the handler for each cut).
EM_JS(double, MeasureShownText, (const char16_t* units, int count), {
    const codes = new Uint16Array(Module["HEAPF64"].buffer, units, count);
    let text = "";
    for (let at = 0; at < count; at += 8192) text += String.fromCharCode.apply(null, codes.subarray(at, at + 8192));
    return Module["onMeasureText"](text);
});

extern "C" {

// The page's one DemoPage lives as long as the page: nothing frees it.
EMSCRIPTEN_KEEPALIVE linkage::web::DemoPage* page_new(int decimalSeparator) {
    return new linkage::web::DemoPage(static_cast<char>(decimalSeparator));
}

/// `theta` holds `length` bytes of UTF-8, not necessarily NUL-free.
EMSCRIPTEN_KEEPALIVE char* page_press(linkage::web::DemoPage* page, const char* theta, int length, int clearValues) {
    page->Press(std::string_view(theta, static_cast<std::size_t>(length)), clearValues != 0);
    return CReply(page->PressReply());
}

/// DemoPage::ChartSeries's block of doubles, owned by the page and valid
/// until the next call.
EMSCRIPTEN_KEEPALIVE const double* page_chart_series(linkage::web::DemoPage* page) {
    return page->ChartSeries().data();
}

/// The diagram in words for assistive technology, with or without the cover.
EMSCRIPTEN_KEEPALIVE char* page_diagram_text(linkage::web::DemoPage* page, int coverShown) {
    return CReply(page->DiagramTextReply(coverShown != 0));
}

/// DemoPage::Replay of the `length` bytes at `fragment`, on a page without presses.
EMSCRIPTEN_KEEPALIVE char* page_replay(linkage::web::DemoPage* page, const char* fragment, int length) {
    return CReply(page->Replay(std::string_view(fragment, static_cast<std::size_t>(length))));
}

/// DemoPage::BeginReplay of the `length` bytes at `fragment`, on a page
/// without presses; page_replay_continue replays up to `most` presses of it
/// and gives how many are done (-1 when memory ran out), page_replay_finish
/// gives Replay's reply, page_replay_cancel leaves a fresh page, and
/// page_replay_progress says how far it is.
EMSCRIPTEN_KEEPALIVE char* page_replay_begin(linkage::web::DemoPage* page, const char* fragment, int length) {
    return CReply(page->BeginReplay(std::string_view(fragment, static_cast<std::size_t>(length))));
}

EMSCRIPTEN_KEEPALIVE double page_replay_continue(linkage::web::DemoPage* page, double most) {
    return static_cast<double>(page->ContinueReplay(static_cast<std::int64_t>(most)));
}

EMSCRIPTEN_KEEPALIVE char* page_replay_finish(linkage::web::DemoPage* page) { return CReply(page->FinishReplay()); }

EMSCRIPTEN_KEEPALIVE void page_replay_cancel(linkage::web::DemoPage* page) { page->CancelReplay(); }

EMSCRIPTEN_KEEPALIVE char* page_replay_progress(linkage::web::DemoPage* page) {
    return CReply(page->ReplayProgressText());
}

EMSCRIPTEN_KEEPALIVE char* page_fragment(linkage::web::DemoPage* page) { return CReply(page->FragmentReply()); }

EMSCRIPTEN_KEEPALIVE void page_set_ancestors_hidden(linkage::web::DemoPage* page, int hidden) {
    page->SetAncestorsHidden(hidden != 0);
}

/// `salt` a random whole number below 2^48, drawn for this link alone.
EMSCRIPTEN_KEEPALIVE char* page_exercise_link(linkage::web::DemoPage* page, const char* theta, int length,
                                              double salt) {
    return CReply(page->ExerciseLinkReply(std::string_view(theta, static_cast<std::size_t>(length)),
                                          static_cast<std::uint64_t>(salt)));
}

EMSCRIPTEN_KEEPALIVE char* page_check(linkage::web::DemoPage* page, const char* estimate, int length) {
    return CReply(page->CheckReply(std::string_view(estimate, static_cast<std::size_t>(length))));
}

EMSCRIPTEN_KEEPALIVE char* page_lod(linkage::web::DemoPage* page, int withTable) {
    return CReply(page->LodReply(withTable != 0));
}

/// DemoPage::LodChartSeries's block of doubles, owned by the page and valid
/// until the next call.
EMSCRIPTEN_KEEPALIVE const double* page_lod_series(linkage::web::DemoPage* page) {
    return page->LodChartSeries().data();
}

/// The history's CSV lines `first` to `first + count - 1` (the header with
/// `first` 0), so that a long history leaves the module a part at a time;
/// null when memory does not allow the part.
EMSCRIPTEN_KEEPALIVE char* page_history_csv(linkage::web::DemoPage* page, double first, double count) {
    try {
        return CReply(page->HistoryCsv(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// What the page says when a part of the CSV could not be made.
EMSCRIPTEN_KEEPALIVE char* page_csv_refused(linkage::web::DemoPage* page) {
    return CReply(linkage::ReportedMessage(page->language().Translate(linkage::window::kHistoryCsvTooLarge)));
}

EMSCRIPTEN_KEEPALIVE double page_presses(linkage::web::DemoPage* page) { return static_cast<double>(page->presses()); }

/// DemoPage::HistoryTable with at most `most` rows.
EMSCRIPTEN_KEEPALIVE char* page_history_table(linkage::web::DemoPage* page, int most) {
    return CReply(page->HistoryTable(static_cast<std::size_t>(most > 0 ? most : 0)));
}

}  // extern "C"

namespace {

/// The language `length` bytes of UTF-8 at `preferences`, languages
/// separated by commas, choose (window::ChooseLanguage).
linkage::window::Language PreferredLanguage(const char* preferences, int length) {
    std::vector<std::string> list;
    std::string_view rest(preferences, static_cast<std::size_t>(length));
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        list.emplace_back(rest.substr(0, comma));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return linkage::window::ChooseLanguage(list);
}

}  // namespace

extern "C" {

/// The page's texts (PageTexts) in the first language of `preferences`,
/// `length` bytes of UTF-8 naming languages separated by commas, that the
/// program has; English when none. Later failure messages of `page` speak
/// it too; nothing else of the page changes.
EMSCRIPTEN_KEEPALIVE char* page_texts(linkage::web::DemoPage* page, const char* preferences, int length) {
    const linkage::window::Language language = PreferredLanguage(preferences, length);
    page->SetLanguage(language);
    return CReply(linkage::web::PageTexts(language));
}

/// What page_texts does with the same arguments but only the chosen
/// language's code as its reply ("en"), for a page opening in English, whose
/// texts its description holds already (PageDescription's "english").
EMSCRIPTEN_KEEPALIVE char* page_language(linkage::web::DemoPage* page, const char* preferences, int length) {
    const linkage::window::Language language = PreferredLanguage(preferences, length);
    page->SetLanguage(language);
    return CReply(std::string(language.code()));
}

/// Starts the page's power run (PowerRun::Start) of the form's fields:
/// `theta` `length` bytes of UTF-8, for `workers` workers. JSON
/// {"slices":[[firstSeries,series],...],"status":text}, no slices where the
/// fields are refused.
EMSCRIPTEN_KEEPALIVE char* page_power_start(linkage::web::DemoPage* page, const char* theta, int length,
                                            int decimalSeparator, double pedigrees, double replicates, int workers) {
    return CReply(linkage::web::PowerStartReply(page->power(), std::string_view(theta, static_cast<std::size_t>(length)),
                                                static_cast<char>(decimalSeparator), pedigrees, replicates, workers,
                                                page->language()));
}

/// One worker's slice of the power run: its counts, `ldLength` at `ld` and
/// `linkageLength` at `linkage` (PowerRun::Add). JSON {"done":false} until the last slice, then
/// {"done":true,"status":text,"ld":[shares],"linkage":[shares]}.
EMSCRIPTEN_KEEPALIVE char* page_power_slice(linkage::web::DemoPage* page, const double* ld, int ldLength,
                                            const double* linkage, int linkageLength) {
    const auto size = [](int length) { return static_cast<std::size_t>(std::max(length, 0)); };
    return CReply(linkage::web::PowerSliceReply(page->power(), std::span(ld, size(ldLength)),
                                                std::span(linkage, size(linkageLength)), page->language()));
}

/// The power run cancelled (PowerRun::Cancel); its status line.
EMSCRIPTEN_KEEPALIVE char* page_power_cancel(linkage::web::DemoPage* page) {
    page->power().Cancel();
    return CReply(page->power().StatusText(page->language()));
}

/// The power run failed (PowerRun::Fail), `detail` `length` bytes of UTF-8;
/// its status line.
EMSCRIPTEN_KEEPALIVE char* page_power_fail(linkage::web::DemoPage* page, const char* detail, int length) {
    page->power().Fail(std::string_view(detail, static_cast<std::size_t>(length)));
    return CReply(page->power().StatusText(page->language()));
}

/// The power run refused by a worker's module (PowerRun::Refuse), its
/// `message` `length` bytes of UTF-8; its status line.
EMSCRIPTEN_KEEPALIVE char* page_power_refuse(linkage::web::DemoPage* page, const char* message, int length) {
    page->power().Refuse(std::string_view(message, static_cast<std::size_t>(length)));
    return CReply(page->power().StatusText(page->language()));
}

/// The power run's status line in the page's language as it is now.
EMSCRIPTEN_KEEPALIVE char* page_power_status(linkage::web::DemoPage* page) {
    return CReply(page->power().StatusText(page->language()));
}

/// window::FitCaption of a caption the page measured: `sizes` widths at
/// `bySize`, `count` at `shortened`. JSON {"pixels":size,"shown":characters
/// before "…" or null for the whole caption}.
EMSCRIPTEN_KEEPALIVE char* page_fit_caption(int room, int designPixels, const double* bySize, int sizes,
                                            const double* shortened, int count) {
    const auto size = [](int length) { return static_cast<std::size_t>(std::max(length, 0)); };
    const linkage::window::CaptionFit fit = linkage::window::FitCaption(
        room, designPixels, std::span(bySize, size(sizes)), std::span(shortened, size(count)));
    return CReply("{\"pixels\":" + std::to_string(fit.pixels) +
                  ",\"shown\":" + (fit.shown ? std::to_string(*fit.shown) : std::string("null")) + "}");
}

/// How the error box shows the message of `count` UTF-16 units at `units` on
/// lines `width` pixels wide (window::CutMiddle), measuring each candidate
/// with the page's handler: {"whole":true}, or {"head":H,"tail":T,
/// "elision":"..."} for its first H and last T units with the elision
/// between them.
EMSCRIPTEN_KEEPALIVE char* page_cut_message(const char16_t* units, int count, double width) {
    const std::u16string_view text(units, static_cast<std::size_t>(count));
    const auto measure = [](std::u16string_view part) {
        return MeasureShownText(part.data(), static_cast<int>(part.size()));
    };
    // The average character's width, as the desktop's font metrics give it.
    constexpr std::u16string_view kSample = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const double average = measure(kSample) / static_cast<double>(kSample.size());
    const linkage::window::MessageCut cut = linkage::window::CutMiddle(text, measure, average, width);
    if (cut.whole) return CReply("{\"whole\":true}");
    return CReply("{\"head\":" + std::to_string(cut.head) + ",\"tail\":" + std::to_string(cut.tail) +
                  ",\"elision\":\"" +
                  std::string(linkage::window::kElision.begin(), linkage::window::kElision.end()) + "\"}");
}

/// The decimal separator that a locale whose decimal point is the `length`
/// bytes of UTF-8 at `point` gives theta, RF and the chi-square, by the
/// rule the desktop window and linkage-batch follow.
EMSCRIPTEN_KEEPALIVE int page_decimal_separator(const char* point, int length) {
    return linkage::DecimalSeparatorFrom(std::string_view(point, static_cast<std::size_t>(length)));
}

}  // extern "C"
