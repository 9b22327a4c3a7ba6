/** "Good morning" before noon, "Good afternoon" before six, else "Good evening". */
export function greetingFor(now: Date): string {
  const hour = now.getHours();
  if (hour < 12) return 'Good morning';
  if (hour < 18) return 'Good afternoon';
  return 'Good evening';
}

export function displayNameOf(user: { firstName?: string | null; lastName?: string | null } | null | undefined): string {
  const name = [user?.firstName, user?.lastName].filter((p) => p && p.trim()).join(' ').trim();
  return name || 'there';
}

/** "Wednesday, 16 December 2026". */
export function longDate(now: Date): string {
  return now.toLocaleDateString('en-GB', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
}

/** Count and noun with an "s" for anything but one: "1 task", "3 tasks". */
export function countOf(n: number, noun: string, plural = `${noun}s`): string {
  return `${n} ${n === 1 ? noun : plural}`;
}

/** Local calendar date "YYYY-MM-DD". */
export function localDay(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}
