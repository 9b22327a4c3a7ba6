/**
 * Branch names as git accepts them (the rules of `git check-ref-format --branch`), limited to the
 * characters the workspace's provider takes. Answers why a name is refused, or null when it is fine.
 */
const ALLOWED = /^[A-Za-z0-9._/-]+$/;

export function branchNameProblem(name: string): string | null {
  if (name.length === 0) return 'it is empty';
  if (name.length > 200) return 'it is longer than 200 characters';
  if (!ALLOWED.test(name)) return 'use only letters, digits, ".", "_", "-" and "/"';
  if (name.startsWith('-')) return 'it cannot start with "-"';
  if (name === 'HEAD') return '"HEAD" is reserved';
  if (name.startsWith('/') || name.endsWith('/') || name.includes('//')) return 'its parts cannot be empty';
  if (name.includes('..')) return 'it cannot contain ".."';
  if (name.endsWith('.')) return 'it cannot end with "."';
  for (const part of name.split('/')) {
    if (part.startsWith('.')) return 'no part of it can start with "."';
    if (part.endsWith('.lock')) return 'no part of it can end with ".lock"';
  }
  return null;
}
