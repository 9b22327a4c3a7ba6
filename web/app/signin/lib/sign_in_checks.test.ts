import { signInProblem } from './sign_in_checks';
import { initialSignInState, recoveryCodeInput, recoveryCodesFileText, sixDigits, type SignInState } from './sign_in_state';
import { cardTexts } from './sign_in_texts';

const state = (patch: Partial<SignInState>): SignInState => ({ ...initialSignInState, ...patch });
const okLogin = { email: 'a@b.co', password: 'x' };

describe('the checks before a submit', () => {
  it.each<[string, Partial<SignInState>, string | null]>([
    ['enrolment intro passes', { mode: 'mfa-enroll', step: 'intro' }, null],
    ['enrolment verify without a code', { mode: 'mfa-enroll', step: 'verify', code: ' ' }, 'Enter the 6-digit code from your authenticator app'],
    ['enrolment codes pass', { mode: 'mfa-enroll', step: 'codes' }, null],
    ['mfa without a challenge', { mode: 'mfa', mfaToken: '', code: '123456' }, 'Sign in again to request a new authentication challenge'],
    ['mfa without a code', { mode: 'mfa', mfaToken: 't', code: '' }, 'Enter your authenticator or recovery code'],
    ['mfa with a code', { mode: 'mfa', mfaToken: 't', code: '123456' }, null],
    ['reset with a 5-digit code', { mode: 'reset-password', resetCode: '12345', newPassword: 'a'.repeat(12), confirmPassword: 'a'.repeat(12) }, 'Enter the 6-digit code from your email'],
    ['reset with a short password', { mode: 'reset-password', resetCode: '123456', newPassword: 'a'.repeat(11), confirmPassword: 'a'.repeat(11) }, 'Password must be at least 12 characters'],
    ['reset with a different confirmation', { mode: 'reset-password', resetCode: '123456', newPassword: 'a'.repeat(12), confirmPassword: 'b'.repeat(12) }, 'New passwords do not match'],
    ['reset that passes', { mode: 'reset-password', resetCode: '123456', newPassword: 'a'.repeat(12), confirmPassword: 'a'.repeat(12) }, null],
    ['login with a blank e-mail', { mode: 'login', email: '   ', password: 'x' }, 'Email is required'],
    ['login with a malformed e-mail', { mode: 'login', email: 'a@b', password: 'x' }, 'Enter a valid email address'],
    ['login without a password', { mode: 'login', email: 'a@b.co' }, 'Password is required'],
    ['login that passes (e-mail trimmed)', { mode: 'login', ...okLogin, email: ' a@b.co ' }, null],
    ['register with a short password', { mode: 'register', email: 'a@b.co', password: 'a'.repeat(11) }, 'Password must be at least 12 characters'],
    ['register that passes', { mode: 'register', email: 'a@b.co', password: 'a'.repeat(12) }, null],
    ['forgot without an e-mail', { mode: 'forgot-password' }, 'Email is required'],
    ['forgot needs no password', { mode: 'forgot-password', email: 'a@b.co' }, null],
  ])('%s', (_name, patch, want) => expect(signInProblem(state(patch))).toBe(want));
});

describe('what the fields accept', () => {
  it.each([
    ['12ab34', '1234'],
    ['１２3-4 5 6 7 8', '345678'],
    ['abc', ''],
    ['1234567', '123456'],
  ])('a 6-digit field turns %j into %j', (typed, kept) => expect(sixDigits(typed)).toBe(kept));

  it.each([
    ['abcd-efgh-ijkl', 'ABCD-EFGH-IJKL'],
    ['abcd-efgh-ijklm', 'ABCD-EFGH-IJKL'],
  ])('a recovery code %j is kept as %j', (typed, kept) => expect(recoveryCodeInput(typed)).toBe(kept));

  it('writes the recovery codes file with a heading, an empty line, one code a line and a final break', () => {
    expect(recoveryCodesFileText(['A', 'B'])).toBe('Zentrova One recovery codes\n\nA\nB\n');
  });
});

describe('the card texts', () => {
  it.each([
    ['login', 'intro', 'Sign in', 'Sign in'],
    ['register', 'intro', 'Create account', 'Create account'],
    ['mfa', 'intro', 'Two-factor authentication', 'Verify and sign in'],
    ['mfa-enroll', 'intro', 'Set up two-factor authentication', 'Set up authenticator'],
    ['mfa-enroll', 'verify', 'Set up two-factor authentication', 'Verify and sign in'],
    ['mfa-enroll', 'codes', 'Set up two-factor authentication', 'I saved my recovery codes'],
    ['forgot-password', 'intro', 'Forgot your password?', 'Send 6-digit code'],
    ['reset-password', 'intro', 'Set a new password', 'Set new password'],
  ] as const)('%s (%s) reads %j with %j', (mode, step, title, submit) => {
    expect(cardTexts(mode, step, 'a@b.co')).toMatchObject({ title, submit });
  });

  it('names the e-mail in the second-factor and reset subtitles', () => {
    expect(cardTexts('mfa', 'intro', 'a@b.co').subtitle).toContain('for a@b.co,');
    expect(cardTexts('reset-password', 'intro', 'a@b.co').subtitle).toBe(
      'A reset code was sent to a@b.co. Enter it below to set a new password.',
    );
  });
});
