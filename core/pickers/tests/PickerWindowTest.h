#pragma once
// Fixture of the picker window tests: the picker data fixture, every message
// box answered by the test, and ways to read a grid and to act on a modal
// window while its launcher waits.

#include "PickerFixture.h"

#include "UjzqFunPack.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <functional>

class PickerWindowTest : public PickerDataTest
{
protected:
    void SetUp() override
    {
        PickerDataTest::SetUp();
        jzqCurrentUserUSD->UserSN = usd.UserSN;
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Confirm ? "confirm: "
                                         : kind == TMessageBoxKind::Error ? "error: "
                                                                          : "info: ")
                    + msg;
            return answer;
        });
    }
    void TearDown() override
    {
        TjzqFunPack::SetDialogResponder(nullptr);
        jzqCurrentUserUSD->UserSN = -1;
        PickerDataTest::TearDown();
    }

    // The texts a grid shows in the column with this header, top to bottom.
    static QStringList gridColumn(QTableView *grid, const QString &header)
    {
        QStringList values;
        QAbstractItemModel *m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header) {
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
                return values;
            }
        ADD_FAILURE() << "no column " << header.toStdString();
        return values;
    }

    // Runs launch() (which shows a modal window and waits for it) while act()
    // handles that window as soon as it is shown; answers launch's result.
    // Fails when no modal window comes up.
    static int withModal(const std::function<int()> &launch, const std::function<void(QWidget *)> &act)
    {
        bool acted = false;
        auto *poll = new QTimer;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                poll->stop();
                acted = true;
                act(w);
            } else if (waited.elapsed() > 20000) {
                poll->stop();
            }
        });
        poll->start(5);
        const int result = launch();
        poll->stop();
        delete poll;
        EXPECT_TRUE(acted) << "no modal window was shown";
        return result;
    }

    QStringList shown; // every message box, "kind: text"
    int answer = mrNo;
};

// A picture as the PNG bytes an attachment stores.
inline QByteArray PngBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The eight slots of a block, for comparing a whole block.
inline QVariantList blockValues(const TjzqParam &p)
{
    return {p.val1, p.val2, p.val3, p.val4, p.val5, p.val6, p.val7, p.val8};
}
