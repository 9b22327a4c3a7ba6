/** The slug of an organisation name: the start-up screens' one rule (lower case letters, digits and single hyphens). */
export { organisationSlug as slugifyOrganisationName } from '../../app/lib';

const SLUG_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Up to eight random characters of 0-9 and a-z. */
export function randomSlugSuffix(random: () => number = Math.random): string {
  let out = '';
  for (let i = 0; i < 8; i++) out += SLUG_ALPHABET[Math.floor(random() * SLUG_ALPHABET.length)];
  return out;
}

/** The name of an organisation made for someone who has none yet. */
export function personalOrganisationName(user: { firstName?: string | null; email?: string | null } | null | undefined): string {
  const base = user?.firstName?.trim() || user?.email?.trim() || 'Personal';
  return `${base}'s Organisation`;
}
