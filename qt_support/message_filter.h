// Qt's process-wide message handler, taken over for a while: the desktop
// program holds back Qt's messages while the window system is opened, and
// the plots silence one note of no use to a command-line tool.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace linkage::qt {

class MessageFilter {
public:
    /// Returns true for a message it has dealt with; the others go on to the
    /// handler that was installed before.
    using Filter = std::function<bool(QtMsgType type, const QMessageLogContext& context, const QString& text)>;

    /// Installs `filter` as Qt's message handler until this object ends.
    /// Filters nest: the inner one sees a message first. Cannot fail.
    explicit MessageFilter(Filter filter);

    /// Puts the handler that was installed before back in place.
    ~MessageFilter();

    MessageFilter(const MessageFilter&) = delete;
    MessageFilter& operator=(const MessageFilter&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void Offer(QtMsgType type, const QMessageLogContext& context, const QString& text) const;

    Filter filter_;
    QtMessageHandler previous_ = nullptr;
    MessageFilter* outer_ = nullptr;
};

}  // namespace linkage::qt
