/*
 * Sends Qt messages through MessageFilter objects and checks which ones reach the handler
 * installed before them. A filter is in force from its construction to its destruction, so the
 * inner scopes in the tests decide when each one applies.
 */
#include "message_filter.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace linkage::qt {
namespace {

// Stands in for whatever handler was in place before a filter.
QStringList reached;
void Record(QtMsgType, const QMessageLogContext&, const QString& text) { reached << text; }

// Installs Record as the handler that filters fall back on, and empties the shared list so that
// tests do not see each other's messages. The handler found at the start is put back at the end.
class MessageFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        reached.clear();
        before_ = qInstallMessageHandler(&Record);
    }
    void TearDown() override { qInstallMessageHandler(before_); }

private:
    QtMessageHandler before_ = nullptr;
};

// Returning true means the message is dealt with and goes no further.
bool StartsWithDrop(QtMsgType, const QMessageLogContext&, const QString& text) { return text.startsWith("drop"); }

TEST_F(MessageFilterTest, TakesWhatItDealsWithAndPassesTheRestOn) {
    {
        const MessageFilter filter(&StartsWithDrop);
        qWarning("drop this");
        qWarning("keep this");
        qInfo("drop that too");
    }
    qWarning("drop, but no filter is left");
    EXPECT_EQ(reached, QStringList({"keep this", "drop, but no filter is left"}));
}

TEST_F(MessageFilterTest, NestedFiltersSeeMessagesInnerFirst) {
    QStringList inner;
    {
        const MessageFilter outer(&StartsWithDrop);
        {
            const MessageFilter held([&inner](QtMsgType, const QMessageLogContext&, const QString& text) {
                inner << text;
                return text.startsWith("hold");
            });
            // "hold me" stops at the inner filter, "drop me" passes it and stops at the outer one,
            // and "pass me" goes through both to Record.
            qWarning("hold me");
            qWarning("drop me");
            qWarning("pass me");
        }
        qWarning("after the inner one");
    }
    EXPECT_EQ(inner, QStringList({"hold me", "drop me", "pass me"}));
    EXPECT_EQ(reached, QStringList({"pass me", "after the inner one"}));
}

}  // namespace
}  // namespace linkage::qt
