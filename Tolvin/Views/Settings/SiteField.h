#pragma once

#include <QColor>
#include <QWidget>
#include <string>

class QLineEdit;

namespace tolvin {

class FieldBackground;
class HeadShake;
class InlineKey;

// The one-line entry at the top of a category's websites: Return or "Add"
// hands the typed text to the category store; an accepted site empties the
// field, a refused one shakes it and stays for correction. Either way the
// field keeps the focus.
class SiteField : public QWidget {
public:
    SiteField(std::string categoryID, QWidget* parent = nullptr);

    void add();
    int rejections() const { return m_rejections; }
    QLineEdit* field() const { return m_input; }
    InlineKey* addKey() const { return m_add; }
    HeadShake* shake() const { return m_shake; }
    bool hasFieldFocus() const;
    void focusField();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshKey();

    std::string m_categoryID;
    int m_rejections = 0;
    FieldBackground* m_background;
    QLineEdit* m_input;
    InlineKey* m_add;
    HeadShake* m_shake;
};

// A small rounded tile with a symbol: in front of website rows ("globe") and
// of apps that are not on this computer ("app.dashed").
class IconTile : public QWidget {
public:
    IconTile(const QString& systemName, const QColor& tint, QWidget* parent = nullptr);

    const QString& systemName() const { return m_systemName; }
    const QColor& tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    QColor m_tint;
};

} // namespace tolvin
