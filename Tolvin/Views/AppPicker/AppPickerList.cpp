#include "AppPickerList.h"

#include "AppPickerRow.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/SectionLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvin {

namespace {

constexpr int kPadX = 20;
constexpr int kPadY = 16;
// Rows are made this far beyond the visible part, so a scroll finds them ready.
constexpr int kReach = 240;

} // namespace

AppPickerList::AppPickerList(QWidget* parent)
    : QWidget(parent), m_selectedHeading(new SectionLabel(QStringLiteral("Selected"), this)),
      m_otherHeading(new QWidget(this)),
      m_noMatch(ScreenText::label(QString(), Instrument::font(12, QFont::Normal),
                                  Instrument::Palette::labelTertiary(), this)) {
    auto* heading = new QVBoxLayout(m_otherHeading);
    heading->setContentsMargins(0, 10, 0, 0);
    heading->addWidget(new SectionLabel(QStringLiteral("Other apps"), m_otherHeading));
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatch->setContentsMargins(0, 40, 0, 0);
    relayout();
}

void AppPickerList::setEntries(std::vector<std::string> pinned, std::vector<std::string> other) {
    for (auto* rows : {&m_pinnedRows, &m_otherRows}) {
        for (AppPickerRow* row : *rows) {
            delete row;
        }
    }
    m_pinned = std::move(pinned);
    m_other = std::move(other);
    m_pinnedText.clear();
    m_otherText.clear();
    for (const auto& n : m_pinned) {
        m_pinnedText.push_back(QString::fromStdString(n));
    }
    for (const auto& n : m_other) {
        m_otherText.push_back(QString::fromStdString(n));
    }
    m_pinnedRows.assign(m_pinned.size(), nullptr);
    m_otherRows.assign(m_other.size(), nullptr);
    relayout();
}

void AppPickerList::setSearch(const QString& search) {
    if (search == m_search) {
        return;
    }
    m_search = search;
    relayout();
}

void AppPickerList::setSelection(const std::set<std::string>& selected) {
    m_selected = selected;
    for (const auto* rows : {&m_pinnedRows, &m_otherRows}) {
        for (AppPickerRow* row : *rows) {
            if (row) {
                row->setSelected(m_selected.contains(row->appName()));
            }
        }
    }
}

void AppPickerList::setViewport(int top, int height) {
    m_viewTop = top;
    m_viewHeight = height;
    place();
}

AppPickerRow*& AppPickerList::rowFor(const Slot& slot) {
    return slot.pinned ? m_pinnedRows[slot.index] : m_otherRows[slot.index];
}

const std::string& AppPickerList::nameFor(const Slot& slot) const {
    return slot.pinned ? m_pinned[slot.index] : m_other[slot.index];
}

void AppPickerList::relayout() {
    m_shown.clear();
    auto matches = [&](const QString& name) {
        return m_search.isEmpty() || name.contains(m_search, Qt::CaseInsensitive);
    };
    std::vector<std::size_t> pinned, other;
    for (std::size_t i = 0; i < m_pinnedText.size(); ++i) {
        if (matches(m_pinnedText[i])) {
            pinned.push_back(i);
        }
    }
    for (std::size_t i = 0; i < m_otherText.size(); ++i) {
        if (matches(m_otherText[i])) {
            other.push_back(i);
        }
    }
    int y = kPadY;
    bool any = false;
    auto next = [&](int h) {
        const int at = y;
        y += h + spacing;
        any = true;
        return at;
    };
    const int w = std::max(width() - 2 * kPadX, 0);
    m_selectedHeading->setVisible(!pinned.empty());
    if (!pinned.empty()) {
        const int h = m_selectedHeading->sizeHint().height();
        m_selectedHeading->setGeometry(kPadX, next(h), w, h);
        for (std::size_t i : pinned) {
            m_shown.push_back({true, i, next(rowHeight)});
        }
    }
    const bool otherHeading = !other.empty() && !pinned.empty();
    m_otherHeading->setVisible(otherHeading);
    if (otherHeading) {
        const int h = m_otherHeading->sizeHint().height();
        m_otherHeading->setGeometry(kPadX, next(h), w, h);
    }
    for (std::size_t i : other) {
        m_shown.push_back({false, i, next(rowHeight)});
    }
    const bool none = pinned.empty() && other.empty() && (!m_pinned.empty() || !m_other.empty());
    m_noMatch->setVisible(none);
    if (none) {
        m_noMatch->setText(QStringLiteral("No apps match \u201C") + m_search +
                           QStringLiteral("\u201D"));
        const int h = m_noMatch->sizeHint().height();
        m_noMatch->setGeometry(kPadX, next(h), w, h);
    }
    const int total = (any ? y - spacing : y) + kPadY;
    setMinimumHeight(total);
    place();
}

AppPickerRow* AppPickerList::make(const Slot& slot) {
    const std::string& name = nameFor(slot);
    auto* row = new AppPickerRow(name, m_selected.contains(name), this);
    connect(row, &QAbstractButton::clicked, this, [this, name] { Q_EMIT toggled(name); });
    return row;
}

void AppPickerList::place() {
    const int w = std::max(width() - 2 * kPadX, 0);
    std::vector<bool> pinnedShown(m_pinnedRows.size()), otherShown(m_otherRows.size());
    for (const Slot& slot : m_shown) {
        (slot.pinned ? pinnedShown : otherShown)[slot.index] = true;
        AppPickerRow*& row = rowFor(slot);
        const bool near =
            slot.y + rowHeight >= m_viewTop - kReach && slot.y <= m_viewTop + m_viewHeight + kReach;
        if (!row && near) {
            row = make(slot);
        }
        if (row) {
            row->setGeometry(kPadX, slot.y, w, rowHeight);
            row->setVisible(true);
        }
    }
    for (std::size_t i = 0; i < m_pinnedRows.size(); ++i) {
        if (m_pinnedRows[i] && !pinnedShown[i]) {
            m_pinnedRows[i]->hide();
        }
    }
    for (std::size_t i = 0; i < m_otherRows.size(); ++i) {
        if (m_otherRows[i] && !otherShown[i]) {
            m_otherRows[i]->hide();
        }
    }
}

std::vector<std::string> AppPickerList::shownNames() const {
    std::vector<std::string> names;
    for (const Slot& slot : m_shown) {
        names.push_back(nameFor(slot));
    }
    return names;
}

AppPickerRow* AppPickerList::shownRow(std::size_t place) {
    if (place >= m_shown.size()) {
        return nullptr;
    }
    const Slot& slot = m_shown[place];
    AppPickerRow*& row = rowFor(slot);
    if (!row) {
        row = make(slot);
        row->setGeometry(kPadX, slot.y, std::max(width() - 2 * kPadX, 0), rowHeight);
        row->show();
    }
    return row;
}

int AppPickerList::madeRows() const {
    int n = 0;
    for (const auto* rows : {&m_pinnedRows, &m_otherRows}) {
        for (const AppPickerRow* row : *rows) {
            n += row ? 1 : 0;
        }
    }
    return n;
}

bool AppPickerList::selectedHeadingShown() const {
    return !m_selectedHeading->isHidden();
}

bool AppPickerList::otherHeadingShown() const {
    return !m_otherHeading->isHidden();
}

QString AppPickerList::noMatchText() const {
    return m_noMatch->isHidden() ? QString() : m_noMatch->text();
}

void AppPickerList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace tolvin
