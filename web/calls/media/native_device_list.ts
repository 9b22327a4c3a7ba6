/** A capture device as the shell lists it: its position as text, its name, whether it is the system default. */
export interface MediaDevice {
  id: string;
  name: string;
  isDefault: boolean;
}

/**
 * The selection after a new device list: kept while it is still valid; else it
 * follows the previously selected device's name, else falls back to the first
 * device (cameras) or the default one (microphones).
 */
export function chooseDevice(
  devices: readonly MediaDevice[],
  previous: { index: number | null; name: string | null },
  preferDefault: boolean,
): number | null {
  if (devices.length === 0) return previous.index;
  const position = (device: MediaDevice | undefined) => {
    const n = Number(device?.id);
    return Number.isFinite(n) ? n : 0;
  };
  const missing = previous.index === null || !devices.some((d) => position(d) === previous.index);
  const nameFound = previous.name !== null && devices.some((d) => d.name === previous.name);
  if (!missing && !nameFound) return previous.index;
  const byName = previous.name !== null ? devices.find((d) => d.name === previous.name) : undefined;
  if (byName) return position(byName);
  if (!missing) return previous.index;
  const fallback = (preferDefault ? devices.find((d) => d.isDefault) : undefined) ?? devices[0];
  return position(fallback);
}
