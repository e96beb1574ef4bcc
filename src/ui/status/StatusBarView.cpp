/*
 * Shows the state of the current document in one row and offers three controls: the highlighting
 * language, the line endings and the display of invisible characters. The controls change the
 * application state or the document, not the labels; the change signals then lead to refresh,
 * which re-reads the values and rewrites the whole row. applyTheme sets the colours and ends in
 * refresh, so one call from the constructor both colours and fills the bar.
 */
#include "StatusBarView.h"

#include "ui/shared/ElidedLabel.h"
#include "ui/shared/PlainControls.h"
#include "ui/shared/SymbolButton.h"
#include "ui/shared/TextButton.h"

#include "app/AppState.h"
#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

constexpr qreal fontPoints = 11.5;
constexpr int spacing = 14;
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 5;
constexpr int dotSize = 6;
constexpr QSize invisiblesFrame {18, 18};

// A QLabel guesses by default whether its text is rich text; fixing the format shows the text as
// it is, even if it contains tags.
QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

using PlainControls::setForeground;

QPixmap dot(const QColor &color, qreal devicePixelRatio)
{
    // The pixmap is made in device pixels but painted in logical ones: at a ratio of 2 it has 12
    // by 12 pixels, and the 6 by 6 ellipse still fills it. Without the ratio set on the pixmap the
    // ellipse would cover just a quarter of it.
    QPixmap pixmap(QSize(dotSize, dotSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, so it is cleared to keep the corners around the circle
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
    return pixmap;
}

} // namespace

StatusBarView::StatusBarView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_statistics(new ElidedLabel(Qt::ElideRight, this))
    , m_caret(plainLabel(this))
    , m_language(new TextButton(tr("Язык подсветки"), this))
    , m_languageMenu(new QMenu(this))
    , m_lineEndings(new TextButton(tr("Кликните для конвертации LF ↔ CRLF"), this))
    , m_encoding(plainLabel(this))
    , m_unsavedDot(new QLabel(this))
    , m_saved(new QLabel(tr("Сохранено"), this))
    , m_invisibles(new SymbolButton(QStringLiteral("paragraphsign"), fontPoints, invisiblesFrame, this))
{
    setAutoFillBackground(true);
    setFont(UiStyle::font(fontPoints, QFont::Normal, UiStyle::Design::monospaced));

    // Cut at the bar's width (with "…") instead of widening the bar or
    // wrapping; its stretch is the flexible space after it.
    m_unsavedDot->setToolTip(tr("Есть несохранённые изменения"));
    m_invisibles->setToolTip(
        tr("Показать невидимые символы (%1)").arg(Shortcuts::text(Shortcuts::Command::showInvisibles)));

    // Each action captures its own copy of the language, since the loop variable is gone by the
    // time the menu is used.
    for (const Language language : Languages::allCases())
        m_languageMenu->addAction(displayName(language), this, [this, language] { chooseLanguage(language); });
    // Opened by hand rather than as the button's own menu, which would draw
    // an arrow beside the name.
    connect(m_language, &QAbstractButton::clicked, this,
            [this] { m_languageMenu->popup(m_language->mapToGlobal(QPoint(0, m_language->height()))); });

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(spacing);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    // The statistics take the spare width, which pushes the widgets added after them to the right
    // edge.
    layout->addWidget(m_statistics, 1);
    for (QWidget *widget : {static_cast<QWidget *>(m_caret), static_cast<QWidget *>(m_language),
                            static_cast<QWidget *>(m_lineEndings), static_cast<QWidget *>(m_encoding),
                            static_cast<QWidget *>(m_unsavedDot), static_cast<QWidget *>(m_saved),
                            static_cast<QWidget *>(m_invisibles)})
        layout->addWidget(widget);

    connect(m_lineEndings, &QAbstractButton::clicked, this, &StatusBarView::toggleLineEndings);
    connect(m_invisibles, &QAbstractButton::clicked, this, [this] { m_app.setShowInvisibles(!m_app.showInvisibles()); });

    // The signals in each list share one type, so a loop can connect them. Several firing in a row
    // each cause a refresh; nothing is deferred here, unlike in the sidebar's model.
    for (const auto changed : {&OpenDocument::isLoadingChanged, &OpenDocument::lineEndingsChanged,
                               &OpenDocument::encodingNameChanged, &OpenDocument::isDirtyChanged})
        connect(&app.document(), changed, this, &StatusBarView::refresh);
    for (const auto changed : {&AppState::statsChanged, &AppState::cursorLineChanged, &AppState::cursorColumnChanged,
                               &AppState::syntaxLanguageChanged, &AppState::showInvisiblesChanged})
        connect(&app, changed, this, &StatusBarView::refresh);
    connect(Theme::instance(), &Theme::appearanceChanged, this, &StatusBarView::applyTheme);
    applyTheme();
}

void StatusBarView::refresh()
{
    const AppState::TextStats stats = m_app.stats();
    const OpenDocument &document = m_app.document();
    // While a document loads, its counts are replaced by the loading text; the other fields are
    // still filled from the current values.
    m_statistics->setFullText(document.isLoading()
                              ? tr("Загрузка…")
                              : tr("строк %1 · слов %2 · симв. %3").arg(stats.lines).arg(stats.words).arg(stats.chars));
    m_caret->setText(tr("Ln %1, Col %2").arg(m_app.cursorLine()).arg(m_app.cursorColumn()));
    m_language->setText(displayName(m_app.syntaxLanguage()));
    m_lineEndings->setText(document.lineEndings());
    m_encoding->setText(document.encodingName());
    // The dot and the saved label are opposites of one flag, so exactly one of them is set
    // visible.
    m_unsavedDot->setVisible(document.isDirty());
    m_saved->setVisible(!document.isDirty());
    m_invisibles->setColor(m_app.showInvisibles() ? Theme::accent : Theme::statusText);
}

void StatusBarView::applyTheme()
{
    // The palette is copied, changed and set back, which keeps its other colours. The resolved
    // colours are fixed values, so this method has to run again when the appearance changes.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::chrome.resolved());
    setPalette(palette);
    setForeground(this, Theme::statusText.resolved());
    setForeground(m_saved, Theme::savedGreen.resolved());
    // The colour is painted into the pixmap, so a new appearance needs a new dot, drawn for the
    // widget's current pixel ratio.
    m_unsavedDot->setPixmap(dot(Theme::accent.resolved(), devicePixelRatioF()));
    // The colour of the invisibles button depends on its state as well as on the theme, so refresh
    // sets it.
    refresh();
}

void StatusBarView::chooseLanguage(Language language)
{
    // Without an active tab the choice goes to the application state alone.
    m_app.setSyntaxLanguage(language);
    // The tab keeps the choice over later loads and saves, where a language
    // would otherwise be detected from the file name.
    if (EditorTab *tab = m_app.activeTab())
        tab->setLanguageOverride(language);
}

void StatusBarView::toggleLineEndings()
{
    OpenDocument &document = m_app.document();
    // "LF" becomes "CRLF" and any other value becomes "LF", so two clicks starting from "LF" lead
    // back to it. The button's text isn't set here; it follows from lineEndingsChanged through
    // refresh.
    document.setLineEndings(document.lineEndings() == u"LF" ? QStringLiteral("CRLF") : QStringLiteral("LF"));
}
