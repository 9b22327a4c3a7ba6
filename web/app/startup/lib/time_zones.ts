/** The time-zone choices of the company details form. Pure logic. */

/** Every IANA zone the platform knows, with the given zone first when it is not among them. */
export function timeZoneChoices(known: readonly string[], current: string): string[] {
  const zones = [...known];
  if (!zones.includes('UTC')) zones.push('UTC');
  return current && !zones.includes(current) ? [current, ...zones] : zones;
}

/** The device's zone when the list has it, else "UTC". */
export function defaultTimeZone(known: readonly string[], device: string | undefined): string {
  return device && known.includes(device) ? device : 'UTC';
}

/** A zone as shown: underscores read as blanks. */
export const timeZoneLabel = (zone: string) => zone.replace(/_/g, ' ');

export function platformTimeZones(): string[] {
  const intl = Intl as typeof Intl & { supportedValuesOf?: (key: string) => string[] };
  try {
    return intl.supportedValuesOf?.('timeZone') ?? ['UTC'];
  } catch {
    return ['UTC'];
  }
}

export function deviceTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    return undefined;
  }
}
