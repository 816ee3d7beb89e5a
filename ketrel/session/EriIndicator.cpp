// An indicator record starts empty; the table's parser fills it.
#include "EriIndicator.h"

CEriIndicator::CEriIndicator() : m_wIndicator(0), m_wIconIndex(0), m_wIconMode(0), m_wCallPromptId(0), m_wEncoding(0)
{
}
