/**
 * Web storage behind one wrapper: the page's origin changes at every launch, so
 * what is kept here lasts one launch. Never used for session tokens. A storage
 * that refuses (private mode, quota) reads as empty and ignores writes.
 */

function storage(): Storage | null {
  try {
    return typeof window !== 'undefined' ? window.localStorage : null;
  } catch {
    return null;
  }
}

export function readStoredValue(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeStoredValue(key: string, value: string | null): void {
  try {
    const s = storage();
    if (!s) return;
    if (value === null) s.removeItem(key);
    else s.setItem(key, value);
  } catch {
    // storage full or refused: the value lives in memory only
  }
}
