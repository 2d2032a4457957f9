#include "regexpdialog.h"

#include "regexpitem.h"
#include "regexpwidget.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

QVBoxLayout *bareLayout(QWidget *on)
{
    auto *layout = new QVBoxLayout(on);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
} // namespace

// ---- builder dialog -------------------------------------------------------------------

RegExpDialog::SizeRule RegExpDialog::sizeRule(const QRect &available)
{
    SizeRule rule;
    rule.minimum = QSize(800, 640);
    if (available.height() > 700)
        rule.minimum.setHeight(available.height() - 60);
    if (available.width() >= 1440) {
        rule.minimum = QSize(1440, 640);
        rule.stacked = false;
    }
    return rule;
}

RegExpDialog::RegExpDialog(QWidget *parent) : WDialogEx(parent)
{
    initLayout();
    const SizeRule rule = sizeRule(VXUIHelper::availableGeometry(true));
    setMinimumSize(rule.minimum);
    setTitle(tr_("#IDS_REGEXP_TITLE"));
    setStyleSheet(styleSheet()
                  + QStringLiteral("RegExpWidget{background-color:#f0f0f0; border-radius:0px;}"
                                   "QListWidget::item:selected{color:#FFFFFF;background:#0c3484;}"
                                   "QListWidget::item:hover{padding:3px;background:none;color:#0c3484;}")
                  + VXStyle::qssButton);
    contentWidget()->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *scroll = new QScrollArea(contentWidget());
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_widget = new RegExpWidget(rule.stacked, this);
    scroll->setWidget(m_widget);
    connect(m_widget, &RegExpWidget::signal_ok, this, [this] {
        m_regExp = m_widget->regExp();
        accept();
    });
    bareLayout(contentWidget())->addWidget(scroll);
}

void RegExpDialog::setRegExp(const QString &pattern)
{
    m_widget->setRegExp(pattern);
}

QLineEdit *RegExpDialog::patternEdit() const
{
    return m_widget->form()->patternEdit;
}

bool RegExpDialog::validateRegExp(const QString &pattern, QString &errorText, int &errorOffset)
{
    const QRegularExpression re(pattern);
    if (re.isValid())
        return true;
    errorText = QStringLiteral("%1:%2").arg(tr_("#IDS_REGEXP_ERROR_REGEX"),
                                           tr_(QStringLiteral("#") + re.errorString()));
    errorOffset = re.patternErrorOffset();
    if (errorOffset != -1)
        errorText += QStringLiteral(" %1 %2").arg(tr_("#IDS_REGEXP_AT_POSITION")).arg(errorOffset);
    errorText += QLatin1Char('.');
    return false;
}

// ---- repeat count ---------------------------------------------------------------------

RegExpCustomCountWidget::RegExpCustomCountWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *info = new QLabel(tr_("#IDS_REGEXP_SELECTREPET"), this);
    info->setObjectName(QStringLiteral("label_Info"));
    info->setWordWrap(true);
    layout->addWidget(info);
    auto *row = new QHBoxLayout;
    static const char *const captions[6] = {"1", "2", "3", "+", "*", "?"};
    static const char *const quantifiers[6] = {"{1}", "{2}", "{3}", "+", "*", "?"};
    for (int i = 0; i < 6; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_buttons[i]->setObjectName(QStringLiteral("pushButton_%1").arg(i + 1));
        m_buttons[i]->setMinimumSize(48, 32);
        m_buttons[i]->setCursor(Qt::PointingHandCursor);
        row->addWidget(m_buttons[i]);
        const QString q = QString::fromLatin1(quantifiers[i]), shown = QString::fromLatin1(captions[i]);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, q, shown] {
            m_quantifier = q;
            m_quantifierText = quantifierDisplayText(shown);
            emit signal_ok();
        });
    }
    layout->addLayout(row);
    auto *legendTitle = new QLabel(tr_("#IDS_REGEXP_LEGEND"), this);
    legendTitle->setObjectName(QStringLiteral("label_des"));
    layout->addWidget(legendTitle);
    static const char *const legend[6] = {"#IDS_REGEXP_1_EXACTLY", "#IDS_REGEXP_2_EXACTLY", "#IDS_REGEXP_3_EXACTLY",
                                          "#IDS_REGEXP_4_EXACTLY", "#IDS_REGEXP_5_EXACTLY", "#IDS_REGEXP_6_EXACTLY"};
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(tr_(legend[i]), this);
        l->setObjectName(QStringLiteral("label_%1").arg(i + 1));
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto *seventh = new QLabel(tr_("#IDS_REGEXP_7_EXACTLY"), this);
    seventh->setObjectName(QStringLiteral("label_7"));
    seventh->setWordWrap(true);
    layout->addWidget(seventh);
    auto *typed = new QHBoxLayout;
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setMinimumHeight(30);
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(
            "([0-9]{1,4},[0-9]{1,4}|[0-9]{1,4},[0-9]{0,4}|[0-9]{0,4},[0-9]{1,4}|[0-9]{1,4})")),
        this));
    m_ok = new QPushButton(tr_("#IDS_OK"), this);
    m_ok->setObjectName(QStringLiteral("pushButton_OK"));
    m_ok->setMinimumSize(80, 32);
    typed->addWidget(m_edit, 1);
    typed->addWidget(m_ok);
    layout->addLayout(typed);
    layout->addStretch();
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // ",n" is written "{0,n}": PCRE2 reads "{,n}" as text. A lone "," has no count.
        const QString quantifier = quantifierForCount(m_edit->text());
        if (quantifier.isEmpty())
            return;
        m_quantifier = quantifier;
        m_quantifierText = quantifierDisplayText(quantifier);
        emit signal_ok();
    });
}

QPushButton *RegExpCustomCountWidget::countButton(int i) const
{
    return i >= 1 && i <= 6 ? m_buttons[i - 1] : nullptr;
}

RegExpCustomCountDialog::RegExpCustomCountDialog(QWidget *parent)
    : WDialogEx(parent), m_widget(nullptr)
{
    initLayout();
    setFixedSize(450, 450);
    setStyleSheet(styleSheet() + VXStyle::qssButton);
    m_widget = new RegExpCustomCountWidget(this);
    bareLayout(contentWidget())->addWidget(m_widget);
    connect(m_widget, &RegExpCustomCountWidget::signal_ok, this, [this] {
        m_quantifier = m_widget->quantifier();
        m_quantifierText = m_widget->quantifierText();
        accept();
    });
}

// ---- custom characters ----------------------------------------------------------------

RegExpCustomFixedCharacters::RegExpCustomFixedCharacters(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("RegExpCustomFixedCharacters{background-color:#f0f0f0; border-radius:0px;}")
                  + VXStyle::qssButton);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *label = new QLabel(tr_("#IDS_REGEXP_ENTER_FIXED"), this);
    label->setObjectName(QStringLiteral("label"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setMinimumHeight(30);
    m_ok = new QPushButton(tr_("#IDS_OK"), this);
    m_ok->setObjectName(QStringLiteral("pushButton_OK"));
    m_ok->setMinimumSize(80, 32);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_ok);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, [this] {
        const QString text = m_edit->text();
        if (text.isEmpty())
            return;
        m_pattern = QStringLiteral("(%1)").arg(QRegularExpression::escape(text));
        m_text = QLatin1Char('"') + text + QLatin1Char('"');
        emit signal_ok();
    });
}

RegExpCustomFixedCharactersDialog::RegExpCustomFixedCharactersDialog(QWidget *parent)
    : WDialogEx(parent), m_widget(nullptr)
{
    initLayout();
    setFixedSize(500, 140);
    setTitle(tr_("#IDS_REGEXP_CUSTOM_FIXED_CHAR"));
    m_widget = new RegExpCustomFixedCharacters(this);
    bareLayout(contentWidget())->addWidget(m_widget);
    connect(m_widget, &RegExpCustomFixedCharacters::signal_ok, this, [this] {
        m_pattern = m_widget->pattern();
        m_text = m_widget->text();
        accept();
    });
}
