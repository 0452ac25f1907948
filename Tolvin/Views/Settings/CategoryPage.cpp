#include "CategoryPage.h"

#include "ConfirmationDialog.h"
#include "Platform/Platform.h"
#include "SettingsControls.h"
#include "SiteField.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace tolvin {

namespace {

QString displayName(const BlockCategory& category) {
    const std::string trimmed = trimmingWhitespaceAndNewlines(category.name);
    return trimmed.empty() ? QStringLiteral("Untitled category") : QString::fromStdString(trimmed);
}

QVBoxLayout* stack(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The raised card of an app or website row.
class RowCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        BevelSurface::paint(painter, QRectF(rect()), Bevel::card(), 8);
    }
};

// A row's title on its one line: cut short when the row has no room for it all.
class RowTitle : public QWidget {
public:
    RowTitle(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
        QFont f = Instrument::font(13, QFont::Medium);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.26);
        setFont(f);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QString shownText() const {
        return QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width());
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1,
                int(std::ceil(metrics.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Instrument::Palette::label());
        painter.drawText(QRectF(rect()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         shownText());
    }

private:
    QString m_text;
};

// A key's label: a symbol, a gap, a text, and optionally a trailing chevron.
KeyButton::LabelPainter symbolAndText(QString symbol, qreal symbolSize, QFont::Weight weight,
                                      qreal symbolFrame, qreal gap, QString text, QFont font,
                                      QColor colour, bool chevron) {
    return [=](QPainter& painter, const QRectF& rect, const PaintEffects& effects) {
        const QColor ink = effects.apply(colour);
        Symbols::paint(painter, symbol, QPointF(rect.left() + symbolFrame / 2, rect.center().y()),
                       symbolSize, weight, ink);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect.adjusted(symbolFrame + gap, 0, 0, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        if (chevron) {
            const qreal side = Symbols::boxSide(10);
            Symbols::paint(painter, QStringLiteral("chevron.right"),
                           QPointF(rect.right() - side / 2, rect.center().y()), 10, QFont::DemiBold,
                           effects.apply(Instrument::Palette::labelQuaternary()));
        }
    };
}

} // namespace

CategoryPage::CategoryPage(std::string categoryID, bool isNew, std::function<void()> onBack,
                           FocusManager* focusManager, QWidget* parent)
    : QWidget(parent), m_categoryID(std::move(categoryID)), m_isNew(isNew),
      m_onBack(std::move(onBack)), m_focusManager(focusManager), m_store(CategoryStore::shared()),
      m_swipedRowID(new SwipeOpenID(this)) {
    const auto category = m_store.category(m_categoryID);
    if (!category) {
        return;
    }
    m_builtIn = category->defaults().has_value();
    auto* column = stack(this, 22);
    column->addWidget(header(*category));
    m_appsSection = appsSection();
    column->addWidget(m_appsSection);
    m_websitesSection = websitesSection();
    column->addWidget(m_websitesSection);
    if (!m_builtIn) {
        m_footer = new QWidget(this);
        auto* pad = stack(m_footer, 0);
        pad->setContentsMargins(0, 4, 0, 0);
        pad->addWidget(footer());
        column->addWidget(m_footer);
    }
    // From anywhere on the page.
    auto* backShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), this);
    backShortcut->setContext(Qt::WindowShortcut);
    connect(backShortcut, &QShortcut::activated, this, [this] { back(); });

    observe(m_store, this, [this] { refresh(); });
    refresh();
    if (m_isNew) {
        if (RunLoop* runLoop = Platform::current().runLoop) {
            m_focusTask = runLoop->after(0.25, [page = QPointer<CategoryPage>(this)] {
                if (page && page->m_nameField) {
                    page->m_nameField->setFocus(Qt::OtherFocusReason);
                }
            });
        }
    }
}

CategoryPage::~CategoryPage() {
    leave();
}

void CategoryPage::leave() {
    if (m_left) {
        return;
    }
    m_left = true;
    if (m_focusTask) {
        m_focusTask->invalidate();
    }
    if (m_picker) {
        m_picker->dismiss();
    }
    discardIfAbandoned();
}

QString CategoryPage::usage(std::size_t n) {
    if (n == 0) {
        return QStringLiteral("Not in any presets yet");
    }
    if (n == 1) {
        return QStringLiteral("Used by 1 preset");
    }
    return QStringLiteral("Used by ") + QString::number(qulonglong(n)) + QStringLiteral(" presets");
}

QString CategoryPage::deleteMessage(std::size_t n) {
    if (n == 0) {
        return QStringLiteral("Its apps and sites go with it.");
    }
    if (n == 1) {
        return QStringLiteral(
            "Its apps and sites go with it, and it comes out of the preset that uses it.");
    }
    return QStringLiteral("Its apps and sites go with it, and it comes out of the ") +
           QString::number(qulonglong(n)) + QStringLiteral(" presets that use it.");
}

QString CategoryPage::deleteTitle(const BlockCategory& category) {
    return QStringLiteral("Delete \u201C") + displayName(category) + QStringLiteral("\u201D?");
}

std::size_t CategoryPage::presetCount() const {
    return m_focusManager ? m_focusManager->presetCount(m_categoryID) : 0;
}

QWidget* CategoryPage::header(const BlockCategory& category) {
    auto* header = new QWidget(this);
    auto* column = stack(header, 6);

    m_back = new KeyButton(NudgeButtonStyle{}, header);
    const QFont backFont = Instrument::font(11, QFont::Medium);
    const qreal backText = QFontMetricsF(backFont).horizontalAdvance(QStringLiteral("Blocking"));
    const qreal chevron = Symbols::boxSide(9);
    m_back->setLabelPainter(symbolAndText(QStringLiteral("chevron.left"), 9, QFont::Bold, chevron,
                                          4, QStringLiteral("Blocking"), backFont,
                                          Instrument::Palette::labelTertiary(), false));
    m_back->setFixedSize(int(std::ceil(chevron + 4 + backText + 2)),
                         QFontMetrics(backFont).height() + 2);
    m_back->setAccessibleName(QStringLiteral("Blocking"));
    // Going back makes no click of its own.
    Environment::setKeyClicks(m_back, false);
    connect(m_back, &QAbstractButton::clicked, this, [this] { back(); });
    column->addWidget(m_back, 0, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (m_builtIn) {
        m_title = new SettingsPaneTitle(displayName(category), header);
        row->addWidget(m_title);
        row->addStretch(1);
        m_restore = new KeyButton(QStringLiteral("Restore defaults"),
                                  NudgeLinkStyle{Instrument::Palette::labelTertiary(), 11}, header);
        m_restore->setAccessibleName(QStringLiteral("Restore defaults"));
        connect(m_restore, &QAbstractButton::clicked, this, [this] {
            m_editAnimates = true;
            m_store.restoreDefaults(m_categoryID);
        });
        row->addWidget(m_restore, 0, Qt::AlignVCenter);
    } else {
        auto* field = new QWidget(header);
        m_nameBackground = new FieldBackground(field);
        auto* pad = new QHBoxLayout(field);
        pad->setContentsMargins(15, 14, 15, 14);
        m_nameField = new QLineEdit(field);
        m_nameField->setFrame(false);
        m_nameField->setFont(Instrument::font(14, QFont::Normal));
        m_nameField->setPlaceholderText(QStringLiteral("Name this category"));
        m_nameField->setAccessibleName(QStringLiteral("Name this category"));
        QPalette palette = m_nameField->palette();
        palette.setColor(QPalette::Text, Instrument::Palette::label());
        palette.setColor(QPalette::PlaceholderText, Instrument::Palette::labelQuaternary());
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Highlight, Instrument::Palette::amberPlate());
        m_nameField->setPalette(palette);
        m_nameField->setText(QString::fromStdString(category.name));
        m_nameField->installEventFilter(this);
        pad->addWidget(m_nameField);
        // Every keystroke is stored, untrimmed.
        connect(m_nameField, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_store.rename(m_categoryID, text.toStdString()); });
        connect(m_nameField, &QLineEdit::returnPressed, this,
                [this] { m_siteField->focusField(); });
        field->installEventFilter(this);
        row->addWidget(field, 1);
    }
    column->addLayout(row);
    return header;
}

QWidget* CategoryPage::appsSection() {
    auto* section = new QWidget(this);
    // The rows bring the space above each of them, so an empty list takes none.
    auto* column = stack(section, 0);
    column->addWidget(new SectionLabel(QStringLiteral("Apps"), section));
    m_appRows = new RowColumn(44, 8, section);
    column->addWidget(m_appRows);
    column->addSpacing(8);

    m_addApps = new KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, section);
    const QFont font = [] {
        QFont f = Instrument::font(12, QFont::Medium);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.24);
        return f;
    }();
    m_addApps->setLabelPainter(symbolAndText(QStringLiteral("plus"), 11, QFont::DemiBold, 7, 9,
                                             QStringLiteral("Add apps"), font,
                                             Instrument::Palette::labelTertiary(), true));
    m_addApps->setContentsMargins(13, 10, 13, 10);
    m_addApps->setFixedHeight(40);
    m_addApps->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addApps->setAccessibleName(QStringLiteral("Add apps"));
    m_addApps->setAccessibleDescription(QStringLiteral("Opens the app picker"));
    connect(m_addApps, &QAbstractButton::clicked, this, [this] { openAppPicker(); });
    column->addWidget(m_addApps);
    return section;
}

QWidget* CategoryPage::websitesSection() {
    auto* section = new QWidget(this);
    auto* column = stack(section, 0);
    column->addWidget(new SectionLabel(QStringLiteral("Websites"), section));
    column->addSpacing(8);
    m_siteField = new SiteField(m_categoryID, section);
    column->addWidget(m_siteField);
    m_siteRows = new RowColumn(44, 8, section);
    column->addWidget(m_siteRows);
    return section;
}

QWidget* CategoryPage::footer() {
    auto* footer = new QWidget(this);
    auto* column = stack(footer, 14);
    column->addWidget(new SettingsDivider(footer));
    auto* row = new QHBoxLayout;
    m_usage =
        settingsText(QString(), 11, QFont::Normal, 0, Instrument::Palette::labelTertiary(), footer);
    row->addWidget(m_usage);
    row->addStretch(1);
    m_delete = new KeyButton(QStringLiteral("Delete category\u2026"),
                             NudgeLinkStyle{Instrument::Palette::stop(), 11}, footer);
    m_delete->setAccessibleName(QStringLiteral("Delete category\u2026"));
    connect(m_delete, &QAbstractButton::clicked, this, [this] { confirmDelete(); });
    row->addWidget(m_delete);
    column->addLayout(row);
    return footer;
}

QWidget* CategoryPage::removableRow(const std::string& id, const QString& title,
                                    std::optional<QString> detail, std::function<void()> remove,
                                    QWidget* icon) {
    auto* card = new RowCard;
    card->setFixedHeight(44);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(11, 0, 15, 0);
    row->setSpacing(12);
    icon->setParent(card);
    icon->setFixedSize(26, 26);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(new RowTitle(title, card), 0, Qt::AlignVCenter);
    // The spacer has the row's spacing on both sides of it.
    row->addSpacing(12);
    row->addStretch(1);
    if (detail) {
        QLabel* text =
            settingsText(*detail, 11, QFont::Normal, 0, Instrument::Palette::labelTertiary(), card);
        text->setMinimumWidth(text->sizeHint().width());
        row->addWidget(text, 0, Qt::AlignVCenter);
    }
    card->setAccessibleName(title);
    SwipeAction removeAction{
        QStringLiteral("Remove"), QStringLiteral("trash"), Instrument::Palette::stop(), true, true,
        std::move(remove)};
    auto* container = new SwipeActionsContainer(QString::fromStdString(id), m_swipedRowID,
                                                {removeAction}, 44, 8, true, card);
    container->setObjectName(QString::fromStdString(id));
    container->setFixedHeight(44);
    return container;
}

void CategoryPage::rebuildRows(const BlockCategory& category) {
    if (m_rowsBuilt && category.apps == m_shownApps && category.websites == m_shownSites) {
        return;
    }
    // A remove or a restore moves the rows, and what lies below them, on the
    // list-edit spring.
    const bool animates =
        std::exchange(m_editAnimates, false) && m_rowsBuilt && !Environment::reduceMotion(this);
    const auto before =
        animates ? RowEdit::take(shownRows(), this) : std::vector<RowEdit::Before>();
    const Animation animation = Animation::springing(Instrument::Motion::listEdit);
    m_rowsBuilt = true;
    m_shownApps = category.apps;
    m_shownSites = category.websites;
    std::vector<QWidget*> apps;
    for (const std::string& name : category.apps) {
        const bool exists = AppIconView::appExists(name);
        QWidget* icon = exists ? static_cast<QWidget*>(new AppIconView(name))
                               : new IconTile(QStringLiteral("app.dashed"),
                                              Instrument::Palette::labelQuaternary());
        apps.push_back(removableRow(
            "app:" + name, QString::fromStdString(name),
            exists ? std::nullopt : std::optional<QString>(QStringLiteral("Not on this Mac")),
            [this, name] {
                m_editAnimates = true;
                m_store.removeApp(name, m_categoryID);
            },
            icon));
    }
    std::vector<QWidget*> sites;
    for (const std::string& domain : category.websites) {
        sites.push_back(removableRow(
            "site:" + domain, QString::fromStdString(domain), std::nullopt,
            [this, domain] {
                m_editAnimates = true;
                m_store.removeWebsite(domain, m_categoryID);
            },
            new IconTile(QStringLiteral("globe"), Instrument::Palette::labelSecondary())));
    }
    m_appRows->setRows(std::move(apps), animates ? &animation : nullptr);
    m_siteRows->setRows(std::move(sites), animates ? &animation : nullptr);
    if (animates) {
        // Laid out now, inner first, so that what moved is known.
        for (QWidget* level : {m_appsSection, m_websitesSection, static_cast<QWidget*>(this)}) {
            if (QLayout* column = level->layout()) {
                column->activate();
            }
        }
        RowEdit::run(before, shownRows(), this, Transition::scaled(0.96), animation);
    }
}

std::vector<RowEdit::Row> CategoryPage::shownRows() const {
    std::vector<RowEdit::Row> rows;
    for (const RowColumn* column : {m_appRows, m_siteRows}) {
        for (QWidget* row : column->rows()) {
            rows.push_back({row->objectName(), row});
        }
    }
    // What lies below the lists moves with them.
    rows.push_back({QStringLiteral("add apps"), m_addApps, false});
    rows.push_back({QStringLiteral("websites"), m_websitesSection, false});
    if (m_footer) {
        rows.push_back({QStringLiteral("footer"), m_footer, false});
    }
    return rows;
}

void CategoryPage::refresh() {
    const auto category = m_store.category(m_categoryID);
    if (!category) {
        return;
    }
    if (m_title) {
        m_title->setText(displayName(*category));
    }
    if (m_restore) {
        const bool differs = category->differsFromDefaults();
        m_restore->setEnabled(differs);
        QColor colour = Instrument::Palette::labelTertiary();
        colour.setAlphaF(colour.alphaF() * (differs ? 1.0f : 0.4f));
        m_restore->setKeyStyle(NudgeLinkStyle{colour, 11});
    }
    if (m_nameField && m_nameField->text().toStdString() != category->name) {
        m_nameField->setText(QString::fromStdString(category->name));
    }
    if (m_usage) {
        m_usage->setText(usage(presetCount()));
    }
    rebuildRows(*category);
}

std::vector<std::string> CategoryPage::rowIDs() const {
    std::vector<std::string> ids;
    for (const RowColumn* column : {m_appRows, m_siteRows}) {
        if (column) {
            for (QWidget* row : column->rows()) {
                ids.push_back(row->objectName().toStdString());
            }
        }
    }
    return ids;
}

QWidget* CategoryPage::row(const std::string& id) const {
    for (const RowColumn* column : {m_appRows, m_siteRows}) {
        if (column) {
            for (QWidget* row : column->rows()) {
                if (row->objectName().toStdString() == id) {
                    return row;
                }
            }
        }
    }
    return nullptr;
}

bool CategoryPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_nameBackground) {
        if (watched == m_nameField && event->type() == QEvent::FocusIn) {
            m_nameBackground->setFocused(true);
        } else if (watched == m_nameField && event->type() == QEvent::FocusOut) {
            m_nameBackground->setFocused(false);
        } else if (watched == m_nameBackground->parentWidget() && event->type() == QEvent::Resize) {
            m_nameBackground->setGeometry(m_nameBackground->parentWidget()->rect());
            m_nameBackground->lower();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CategoryPage::back() {
    if (m_onBack) {
        m_onBack();
    }
}

void CategoryPage::confirmDelete() {
    const auto category = m_store.category(m_categoryID);
    if (!category || m_deleteDialog) {
        return;
    }
    m_deleteDialog =
        ConfirmationDialog::present(this, deleteTitle(*category), deleteMessage(presetCount()),
                                    QStringLiteral("Delete Category"),
                                    [this] {
                                        m_store.deleteCategory(m_categoryID);
                                        back();
                                    },
                                    {});
}

void CategoryPage::openAppPicker() {
    if (m_picker) {
        m_picker->raise();
        m_picker->activateWindow();
        return;
    }
    const auto category = m_store.category(m_categoryID);
    if (!category) {
        return;
    }
    m_picker = AppPickerSheet::present(
        this, std::set<std::string>(category->apps.begin(), category->apps.end()));
    // Every choice is stored at once; the rows behind the sheet follow.
    connect(m_picker, &AppPickerSheet::selectionChanged, this,
            [this](const std::set<std::string>& apps) { m_store.setApps(apps, m_categoryID); });
}

void CategoryPage::discardIfAbandoned() {
    const auto category = m_store.category(m_categoryID);
    if (!category) {
        return;
    }
    if (!trimmingWhitespaceAndNewlines(category->name).empty()) {
        return;
    }
    if (!category->apps.empty() || !category->websites.empty()) {
        return;
    }
    m_store.deleteCategory(m_categoryID);
}

} // namespace tolvin
