#include "setup/templatecheck.h"

#include "output/templates.h"

TemplateVerdict CheckTemplate(bool exportAfterTest, int position, const QString& templatePath)
{
    if (!exportAfterTest)
        return TemplateVerdict::Pass;
    if (position < 0)
        return TemplateVerdict::NoTemplate;
    if (position == 0)
        return TemplateVerdict::Pass;
    // A template that cannot be read has no data sheet either.
    int sheet = 0;
    if (VerificarModelo(templatePath, sheet) && sheet > 0)
        return TemplateVerdict::Pass;
    return TemplateVerdict::NoDataSheet;
}
