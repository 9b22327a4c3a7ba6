import { readStoredValue, writeStoredValue } from '../../platform';

const keyOf = (organisationId: string | null) => `zentrova-one:${organisationId ?? 'none'}:recentSearches`;

/** The organisation's recent searches, newest first; anything unreadable counts as none. */
export function readRecentSearches(organisationId: string | null): string[] {
  try {
    const parsed: unknown = JSON.parse(readStoredValue(keyOf(organisationId)) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter((v): v is string => typeof v === 'string') : [];
  } catch {
    return [];
  }
}

export function writeRecentSearches(organisationId: string | null, recent: readonly string[]): void {
  writeStoredValue(keyOf(organisationId), JSON.stringify(recent));
}
