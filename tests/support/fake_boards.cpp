/*
 * Builds the one shared set of boards on first use.
 */
#include "fake_boards.h"

FakeBoards& fakeBoards()
{
    static FakeBoards boards;
    return boards;
}
