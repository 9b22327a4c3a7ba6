import { PASSWORD_MIN_LENGTH } from './sign_in_checks';

export const PASSWORD_CHANGE_MESSAGES = {
  temporaryMissing: 'Enter the temporary password from your invite email',
  tooShort: 'New password must be at least 12 characters',
  differ: 'New passwords do not match',
  sameAsTemporary: 'New password must differ from the temporary password',
  codeMissing: 'Enter the 6-digit code from your authenticator app',
  temporaryWrong: 'The temporary password you entered is incorrect — check your invite email and try again.',
  failed: "Couldn't update the password — please try again.",
  signInAgain: 'Password updated — sign in with your new password.',
  signedIn: "Password updated — you're signed in.",
};

export interface PasswordChangeForm {
  temporary: string;
  next: string;
  confirm: string;
  code: string;
}

/** The first failing check of the forced password change, or null. */
export function passwordChangeProblem(f: PasswordChangeForm, mfaEnabled: boolean): string | null {
  const M = PASSWORD_CHANGE_MESSAGES;
  if (f.temporary === '') return M.temporaryMissing;
  if (f.next.length < PASSWORD_MIN_LENGTH) return M.tooShort;
  if (f.next !== f.confirm) return M.differ;
  if (f.next === f.temporary) return M.sameAsTemporary;
  if (mfaEnabled && f.code.trim() === '') return M.codeMissing;
  return null;
}
