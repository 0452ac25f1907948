#include "BridgeScript.h"

#include "BridgeScriptParser.h"
#include "BrowserBridge.h"

namespace tolvin {

BridgeScript::BridgeScript(std::string source, BrowserBridge& bridge)
    : m_source(std::move(source)), m_bridge(&bridge) {}

bool BridgeScript::compile(ScriptErrorDictionary* error) {
    if (m_program) {
        return true;
    }
    std::string message;
    m_program = BridgeScriptParser::parse(m_source, &message);
    if (!m_program) {
        if (error) {
            *error = {{kScriptErrorMessage, message},
                      {kScriptErrorBriefMessage, message},
                      {kScriptErrorNumber, kSyntaxError}};
        }
        return false;
    }
    return true;
}

std::optional<EventDescriptor> BridgeScript::execute(ScriptErrorDictionary* error) {
    if (!compile(error)) {
        return std::nullopt;
    }
    if (m_program->form == BridgeScriptProgram::Form::Read) {
        return m_bridge->readFrontTabs(m_program->bundleId, m_program->tabsById, error);
    }
    if (!m_bridge->redirect(m_program->bundleId, m_program->tabs, error)) {
        return std::nullopt;
    }
    return EventDescriptor::null();
}

} // namespace tolvin
