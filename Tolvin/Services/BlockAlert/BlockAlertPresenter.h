#pragma once

#include "Tolvin/Services/BlockAlertPresenting.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;

namespace tolvin {

class BlockAlertPanel;

// Shows the block alert, one at a time: requests while it shows are dropped.
class BlockAlertPresenter : public QObject, public BlockAlertPresenting {
public:
    // Made on first use; lives for the rest of the process.
    static BlockAlertPresenter& shared();

    void presentBlocked(const std::string& name, BlockTarget type) override;

    // The alert on screen, or null.
    BlockAlertPanel* panel() const;
    QScreen* screen() const;
    void dismiss();

    static QString title(const std::string& name);
    static QString message(BlockTarget type);
    // The origin that centres a `size` panel on `frame`, in whole points.
    static QPoint centredOrigin(const QRect& frame, QSize size);

private:
    BlockAlertPresenter();
    static QScreen* screenUnderCursor();
    void recenter();
    void observeScreen(QScreen* screen);

    QPointer<BlockAlertPanel> m_panel;
    // A screen that goes away clears the pointer but stays "stored".
    QPointer<QScreen> m_screen;
    bool m_screenStored = false;
};

} // namespace tolvin
