/** Character classes shared by the message text rules. */

/** A blank in the sense of JavaScript's \s. */
export function isBlankCode(c: number): boolean {
  return (
    c === 32 ||
    (c >= 9 && c <= 13) ||
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}

/** Letters, digits, "_", "." and "-": the characters of a typed name after "@". */
export function isNameCode(c: number, ch: string): boolean {
  if (c < 128) {
    return (
      (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95 || c === 46 || c === 45
    );
  }
  return /[\p{L}\p{N}]/u.test(ch);
}

/** Letters A-Z and a-z, digits, "_" and "-": the characters of a stored user id. */
export function isUserIdCode(c: number): boolean {
  return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95 || c === 45;
}
