/**
 * A readable slug from an organisation name: lower case, only a-z, 0-9,
 * blanks and "-", blank runs as one "-", no leading or trailing "-". The one
 * rule of the start-up screens and the administration forms.
 */
export function organisationSlug(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9\s-]/g, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^-+|-+$/g, '');
}
