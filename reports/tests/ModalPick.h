#pragma once
// Acting on the modal pickers the report and archive windows open, while the
// window waits for them: a modal window handled as soon as it shows, and the
// one row a picker finds for a text chosen from its grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs launch() while act() handles the modal window it shows.
inline void WithModal(const std::function<void()> &launch, const std::function<void(QWidget *)> &act)
{
    bool acted = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            poll.stop();
            acted = true;
            act(w);
        } else if (waited.elapsed() > 20000) {
            poll.stop();
        }
    });
    poll.start(5);
    launch();
    poll.stop();
    EXPECT_TRUE(acted) << "no modal window was shown";
}

// Picks the one row the picker finds for the text.
inline void PickTheOneRow(QWidget *picker, const QString &text)
{
    auto *edit = picker->findChild<QLineEdit *>(QStringLiteral("Edit_Query"));
    auto *grid = picker->findChild<QTableView *>(QStringLiteral("StringGrid_NeiRong"));
    ASSERT_TRUE(edit && grid);
    edit->setText(text);
    QTRY_VERIFY(grid->model()->rowCount() == 1);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
}
