/** Runs a block of tests with the device's zone set to `zone` (Node follows process.env.TZ at once). */
export function inDeviceZone(zone: string): void {
  let saved: string | undefined;
  beforeAll(() => {
    saved = process.env.TZ;
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });
}

export const DEVICE_ZONES = ['UTC', 'Asia/Kolkata', 'America/New_York'] as const;
