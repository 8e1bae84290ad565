#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <type_traits>

// The bench window's spin boxes, which feed the board (relay time, incline pause and targets,
// motor speed, the speed multipliers): a typed number is read with the decimal comma only. Qt's
// own boxes take a '.' as a thousands separator, or drop it, so a decimal point typed by habit
// turns "2.5" into 25; here a text with a separator the box does not read as its decimal is not
// a number, and the box keeps its value when the edit ends. The value is taken only then.
namespace bench {

template <typename Box> class StrictNumberBox : public Box
{
public:
    explicit StrictNumberBox(QWidget* parent = nullptr) : Box(parent) { this->setKeyboardTracking(false); }

    QValidator::State validate(QString& text, int& position) const override
    {
        return NotANumber(text) ? QValidator::Intermediate : Box::validate(text, position);
    }
    void fixup(QString& text) const override
    {
        if (!NotANumber(text))
            Box::fixup(text);
    }

private:
    static bool NotANumber(const QString& text)
    {
        if (text.contains(QLatin1Char('.')))
            return true;
        const qsizetype commas = text.count(QLatin1Char(','));
        return std::is_same_v<Box, QSpinBox> ? commas > 0 : commas > 1;
    }
};

using DecimalBox = StrictNumberBox<QDoubleSpinBox>;
using WholeNumberBox = StrictNumberBox<QSpinBox>;

} // namespace bench
