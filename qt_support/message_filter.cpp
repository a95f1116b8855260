/*
 * Chains message filters through `installed`, the innermost live one; each filter remembers the
 * one it displaced, so filters must end in the reverse order of their creation.
 */
#include "message_filter.h"

namespace linkage::qt {

namespace {

// Qt's handler is a bare function, so the filter it reaches is kept here.
MessageFilter* installed = nullptr;

}  // namespace

MessageFilter::MessageFilter(Filter filter) : filter_(std::move(filter)), outer_(installed) {
    installed = this;
    previous_ = qInstallMessageHandler(&MessageFilter::Handle);
}

MessageFilter::~MessageFilter() {
    qInstallMessageHandler(previous_);
    installed = outer_;
}

void MessageFilter::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (installed != nullptr) installed->Offer(type, context, text);
}

void MessageFilter::Offer(QtMsgType type, const QMessageLogContext& context, const QString& text) const {
    if (filter_(type, context, text)) return;
    // Calling previous_ here would re-enter Handle, which starts again at the innermost filter and
    // never ends, so the outer filter is asked directly.
    if (outer_ != nullptr && previous_ == &MessageFilter::Handle) {
        outer_->Offer(type, context, text);
    } else if (previous_ != nullptr) {
        previous_(type, context, text);
    }
}

}  // namespace linkage::qt
