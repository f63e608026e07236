#pragma once
#include "richtext/PagedTextView.h"
#include "support/Fixtures.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>

// A test of the text editor: its window shown, and gone again afterwards
// without its close question, the dialogs' test drivers reset.
class EditorfensterTest : public KalvTest {
protected:
    TestWindow* w = nullptr;
    void SetUp() override
    {
        KalvTest::SetUp();
        w = TestWindow::get();
        w->show();
    }
    void TearDown() override
    {
        DocumentMarginsWindow::setTestDriver({});
        ParagraphWindow::setTestDriver({});
        delete TestWindow::existing(); // a close would ask about a changed document
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KalvTest::TearDown();
    }
    QTextDocument* doc() const { return w->TestDisplay()->document(); }
};
