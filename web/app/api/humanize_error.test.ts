import { ApiError } from './api_error';
import { humanizeError } from './humanize_error';

const named = (name: string, message = 'x') => Object.assign(new Error(message), { name });

describe('humanizeError', () => {
  it.each([
    ['Access has been revoked', 'Your access has been revoked. Contact your administrator.'],
    ['User account is inactive', 'Your access has been revoked. Contact your administrator.'],
    ['Invalid credentials', 'Incorrect email or password. If you were invited, use the temporary password from your invite email.'],
    ['Current password is incorrect', 'The password you entered is incorrect.'],
    ['Email already in use', 'An account with this email already exists — try signing in instead.'],
    ['Invalid or expired reset code', 'That code is invalid or has expired — request a new one.'],
    ['password must be longer than or equal to 12 characters', 'Password must be at least 12 characters.'],
    ['Invalid email', 'Enter a valid email address.'],
    ['No employee record found for user', 'Request HR to add your employee details to access this feature.'],
    ['Forbidden resource', "You don't have permission to do that."],
    ['You are not a member of this channel', "You don't have permission to do that."],
    ['Unauthorized', 'Your session has expired — please sign in again.'],
    ['jwt expired', 'Your session has expired — please sign in again.'],
    ['ThrottlerException: Too Many Requests', 'Too many attempts — please try again in a moment.'],
    ['File is too large', 'That file is too large to upload.'],
    ['Unsupported media type', "That file type isn't supported."],
    ['Employee with email a@b.c already exists', 'An employee with this email already exists.'],
    ['duplicate key value violates unique constraint', 'That already exists — try a different value.'],
    ['Peer not found', 'The call connection was lost — please leave and rejoin the meeting.'],
    // cleaned server texts
    ['  the   project is archived ', 'The project is archived.'],
    ['Already done!', 'Already done!'],
    ['title should not be empty', 'Title is required.'],
    ['name must be longer than or equal to 3 characters', 'Name must be at least 3 characters.'],
    ['bio must be shorter than or equal to 200 characters', 'Bio must be at most 200 characters.'],
    ['age must be an integer', 'Age is invalid.'],
    ['name should not be empty, email must be an email', 'Name is required; Enter a valid email address.'],
    ['title should not be empty, property foo should not exist', 'Title is required.'],
    // technical texts fall through to the fallback
    ['Request failed with status 502', 'Something went wrong. Please try again.'],
    ['TypeError: Failed to fetch', 'Something went wrong. Please try again.'],
    ['connect ECONNREFUSED 127.0.0.1:3000', 'Something went wrong. Please try again.'],
    ['Cannot POST /api/x', 'Something went wrong. Please try again.'],
    ['<!DOCTYPE html><p>oops</p>', 'Something went wrong. Please try again.'],
    ["Cannot read properties of undefined (reading 'id')", 'Something went wrong. Please try again.'],
    ['{"error":"boom"}', 'Something went wrong. Please try again.'],
    ['at render (app.tsx:12)', 'Something went wrong. Please try again.'],
    ['failed in main.ts:42', 'Something went wrong. Please try again.'],
    ['segfault at 0x7fff1234', 'Something went wrong. Please try again.'],
    ['ICE candidate failed', 'Something went wrong. Please try again.'],
    ['x'.repeat(181), 'Something went wrong. Please try again.'],
    ['', 'Something went wrong. Please try again.'],
  ])('turns the server text %j into %j', (text, sentence) => {
    expect(humanizeError(text)).toBe(sentence);
    expect(humanizeError(new Error(text))).toBe(sentence);
  });

  it.each([
    ['NotAllowedError', 'Permission was denied. Check that the app is allowed to use your camera and microphone in system settings.'],
    ['DevicesNotFoundError', 'No camera or microphone was found — check that your device is connected.'],
    ['TrackStartError', 'The camera or microphone is already in use by another app. Close it and try again.'],
    ['OverconstrainedError', "The selected camera or microphone isn't available — try a different device."],
    ['SecurityError', 'This action needs a secure connection.'],
    ['TimeoutError', 'That took too long — please try again.'],
    ['NetworkError', "Can't reach the server — check your connection and try again."],
  ])('names the media error %s', (name, sentence) => {
    expect(humanizeError(named(name, 'Could not start video source'))).toBe(sentence);
  });

  it.each([
    [{ status: 404, message: 'Request failed with status 404' }, "We couldn't find that — it may have been removed."],
    [{ status: 413 }, 'That file is too large to upload.'],
    [{ status: 503 }, 'Something went wrong on our end — please try again in a moment.'],
    [{ status: 418 }, 'Something went wrong. Please try again.'],
    [{ message: 'Plain object text' }, 'Plain object text.'],
  ])('uses the status or message member of %j', (error, sentence) => {
    expect(humanizeError(error)).toBe(sentence);
  });

  it('uses the fallback, or the default sentence for an empty one', () => {
    expect(humanizeError(null, 'Could not load the board.')).toBe('Could not load the board.');
    expect(humanizeError(undefined, '')).toBe('Something went wrong. Please try again.');
  });

  it('keeps an ApiError message as it is', () => {
    for (const status of [0, 401, 403, 409, 429, 500]) {
      const error = new ApiError(status, '');
      expect(humanizeError(error)).toBe(error.message);
    }
  });
});

describe('ApiError', () => {
  it.each([
    [409, '', 'That conflicts with something that already exists.'],
    [401, 'Unauthorized', 'Your session has expired — please sign in again.'],
    [500, 'Internal server error: stack trace follows', 'Something went wrong on our end — please try again in a moment.'],
    [400, 'Invalid credentials', 'Incorrect email or password. If you were invited, use the temporary password from your invite email.'],
  ])('status %i with %j has the message %j', (status, raw, message) => {
    const error = new ApiError(status, raw);
    expect([error.name, error.status, error.rawMessage, error.message]).toEqual(['ApiError', status, raw, message]);
  });
});
