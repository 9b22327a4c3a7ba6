/** The sender of an organisation's e-mail as the forms show it: a display name and an address. */
export interface EmailFrom {
  name: string;
  address: string;
}

// Optional blanks, an optional quote, a name without quotes or "<", an optional quote, blanks, then <address>.
const NAMED_FROM = /^\s*"?([^"<]*)"?\s+<([^<>]*)>\s*$/;
const NAME_STRIPPED = /["<>\\]/g;

/** Splits a stored `from` into its name and address; anything else is all address. */
export function readEmailFrom(stored: string | null | undefined): EmailFrom {
  const value = stored ?? '';
  const match = NAMED_FROM.exec(value);
  if (!match) return { name: '', address: value };
  return { name: match[1]!.trim(), address: match[2]!.trim() };
}

/** The stored form of a name and an address: `"Name" <address>`, or the bare address without a usable name. */
export function writeEmailFrom(name: string, address: string): string {
  const cleanName = name.trim().replace(NAME_STRIPPED, '').trim();
  const cleanAddress = address.trim();
  return cleanName ? `"${cleanName}" <${cleanAddress}>` : cleanAddress;
}
