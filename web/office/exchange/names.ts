/** How exported office files are named. */

const NAME_MAX = 60;

/**
 * A file name made from a document title: only ASCII letters, digits, "_", "-" and spaces are
 * kept, runs of white space become "-", at most 60 characters, "document" when nothing is left.
 */
export function officeFileName(title: string, extension: string): string {
  const kept = title.trim().replace(/[^A-Za-z0-9_\- ]/g, '').trim().replace(/\s+/g, '-').slice(0, NAME_MAX);
  const ext = extension.replace(/^\.+/, '').replace(/[^A-Za-z0-9]/g, '') || 'bin';
  return `${kept || 'document'}.${ext}`;
}
