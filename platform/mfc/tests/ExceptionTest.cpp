// Exceptions as the suite catches them: by pointer, deleted by the catcher
// or by the END_CATCH of the old macros, with their messages and classes.
#include <gtest/gtest.h>

#include <afx.h>

namespace {

// These tests follow exceptions from the throw to their deletion, then check their message texts
// and how system error codes turn into causes. The counter goes up when a CCountedException is
// destroyed, which lets a test see at what moment the macros free an object. It is shared by the
// whole program, so the test that reads it sets it to zero first.
int g_deleted = 0;

class CCountedException : public CException {
public:
    ~CCountedException() override { ++g_deleted; }
};

TEST(ExceptionTest, MacrosDeleteWhatTheyCaughtUnlessRethrown)
{
    g_deleted = 0;
    bool caught = false;
    TRY {
        throw new CCountedException;
    }
    // Handlers are tried in order by class. CCountedException is not a CFileException, so this one
    // must be passed over for the CException handler below.
    CATCH(CFileException, e) {
        ADD_FAILURE() << "caught by the wrong handler";
    }
    AND_CATCH(CException, e) {
        caught = true;
        // The object must live through the handler body; END_CATCH deletes it afterwards, which
        // takes the counter to 1.
        EXPECT_EQ(0, g_deleted);
    }
    END_CATCH
    EXPECT_TRUE(caught);
    EXPECT_EQ(1, g_deleted);

    try {
        TRY {
            throw new CCountedException;
        }
        CATCH_ALL(e) {
            // The rethrow passes on the same object and keeps CATCH_ALL from deleting it, so the
            // counter is still 1 in the outer catch, and that handler has to delete it.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CException* e) {
        EXPECT_EQ(1, g_deleted) << "a rethrown exception stays alive";
        e->Delete();
    }
    EXPECT_EQ(2, g_deleted);
}

TEST(ExceptionTest, MessagesNameTheCauseAndFitTheBuffer)
{
    // The table owns heap objects. Each is deleted at the end of its turn in the loop, so an entry
    // must not be used after that. Cause 99 without a file name shows the fallback wording for
    // both.
    const struct {
        CException* exception;
        const char* text;
    } cases[] = {
        {new CArchiveException(CArchiveException::endOfFile, "C:\\x\\wab.dat"),
         "An attempt was made to access C:\\x\\wab.dat past its end."},
        {new CArchiveException(CArchiveException::badClass, "cl.dat"), "cl.dat contains an unexpected object."},
        {new CArchiveException(99), "An unexpected error occurred while accessing an unnamed file."},
        {new CFileException(CFileException::diskFull, ERROR_DISK_FULL, "a"), "Disk full while accessing a."},
        {new CInvalidArgException, "Encountered an improper argument."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[128];
        // A start value other than zero proves that the call itself writes the help context.
        UINT help = 77;
        EXPECT_TRUE(c.exception->GetErrorMessage(buffer, sizeof buffer, &help));
        EXPECT_STREQ(c.text, buffer);
        EXPECT_EQ(0u, help);
        // Eight bytes leave room for seven characters and the terminator: "Disk full while
        // accessing a." becomes "Disk fu", and the call still answers TRUE.
        char small[8];
        EXPECT_TRUE(c.exception->GetErrorMessage(small, sizeof small));
        EXPECT_EQ(std::string(c.text).substr(0, 7), small);
        EXPECT_FALSE(c.exception->GetErrorMessage(NULL, 0));
        c.exception->Delete();
    }
    // This one lives on the stack, so it is never passed to Delete. The base class has no message:
    // it answers FALSE and empties the buffer, which held "x" to make that visible.
    CException plain;
    char buffer[8] = "x";
    EXPECT_FALSE(plain.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

TEST(ExceptionTest, MemoryExceptionIsOneObjectThatDeleteKeeps)
{
    CException* first = NULL;
    CException* second = NULL;
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        first = e;
        // The catcher calls Delete as for any other exception and need not know that this object
        // is shared and stays alive for the next throw.
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        second = e;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        e->Delete();
    }
    EXPECT_EQ(first, second);
}

TEST(ExceptionTest, FileErrorsMapToTheirCauses)
{
    // Codes with no cause of their own, such as 12345, fall into generic, while NO_ERROR maps to
    // none.
    const struct {
        LONG error;
        int cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {NO_ERROR, CFileException::none},
        {12345, CFileException::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.error));
    }
    // With NO_ERROR there is nothing to report, so the call returns normally.
    EXPECT_NO_THROW(CFileException::ThrowOsError(NO_ERROR));
}

}  // namespace
