#include <algorithm>
#include <string>

#include "api/BuiltNameText.h"
#include "api/EntryFrame.h"
#include "api/LiveRepresentations.h"
#include "api/NameBuilderEntryPoints.h"
#include "services/EvaluationEnvironment.h"
#include "tree/UpdateTreeNode.h"

#include <plomkit/ThreadOwned.h>

UBYTE1* DbgArrayElementFullName(StackItem*, UpdateTreeNode* node, UBYTE1*, BYTE4 index)
{
    static const char signature[] = "UBYTE1* DbgArrayElementFullName(StackItem*, UpdateTreeNode*, UBYTE1*, BYTE4)";
    return EntryFrame::run<UBYTE1*>(signature, __LINE__, nullptr, [&](EntryFrame&) -> UBYTE1* {
        ByteString& result = threadOwned<ByteString>([] {});
        if (node == nullptr)
            return keepBuiltName(result, "");
        // A node the host does not hold has no name.
        if (!LiveRepresentations::isLiveNode(node))
            return nullptr;
        std::string member = builtNameInput(node->memberName());
        // A Fortran element is named with blanks inside its subscripts
        // ("arr(1 )", "m(:, 2 )"): the name built from it has none.
        const EvaluationEnvironment* environment = node->internalRep();
        if (environment != nullptr && environment->language() == EvaluationEnvironment::languageFortran)
            member.erase(std::remove(member.begin(), member.end(), ' '), member.end());
        return keepBuiltName(result, member + "(" + std::to_string(index) + ")");
    });
}
