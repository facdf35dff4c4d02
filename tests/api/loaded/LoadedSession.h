#ifndef NORVEXA_TESTS_API_LOADED_LOADEDSESSION_H
#define NORVEXA_TESTS_API_LOADED_LOADEDSESSION_H

// A test's session with the loaded plug-in: a host, the program file read
// into it, and the one expression in hand with its results and nodes, which
// the session releases before the next and at its end.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"

namespace loadedsession {

// A text the library hands out, "<null>" for none.
inline std::string textOf(const UBYTE1* text)
{
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
}

class LoadedSession : public ::testing::Test {
protected:
    void TearDown() override { release(); }

    // Releases the expression in hand: its representation, results and nodes.
    void freeExpression()
    {
        dbg.release(nodes, result, typeResult, rep);
        nodes.clear();
        rep = nullptr;
        result = typeResult = nullptr;
    }
    // Releases the expression, then ends the library's work with the host.
    void release()
    {
        freeExpression();
        if (initialised)
            evaluator.terminate();
        initialised = false;
    }

    // A fresh host, the library initialised with it, and the program file's
    // text read into it.
    void loadProgram(const std::string& text, const ProgramFile::Options& options = {})
    {
        release();
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        initialised = true;
        program = ProgramFile::read(text, *host, options);
    }

    // The root node of the result in hand, and a member of a node (from
    // 1); the session releases them with the expression.
    UpdateTreeNode* root()
    {
        UpdateTreeNode* node = nullptr;
        EXPECT_EQ(dbg.rootNode(result, &node), 0);
        nodes.push_back(node);
        return node;
    }
    UpdateTreeNode* member(UpdateTreeNode* node, UBYTE8 n)
    {
        UpdateTreeNode* child = nullptr;
        UBYTE1* childName = nullptr;
        EXPECT_EQ(dbg.structElement(result, node, n, &child, &childName), 0);
        nodes.push_back(child);
        return child;
    }

    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    std::unique_ptr<TestHost> host;
    bool initialised = false;
    ProgramFile program;
    ExpressionRepresentation* rep = nullptr;
    StackItem* typeResult = nullptr;
    StackItem* result = nullptr;
    UBYTE1* name = nullptr;
    std::vector<UpdateTreeNode*> nodes;
};

} // namespace loadedsession

#endif
