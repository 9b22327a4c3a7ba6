const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const shortDate = (at: Date) => at.toLocaleDateString('en-GB', { day: 'numeric', month: 'short' });

/** Activity age: "now", "5 min ago", "1 hr ago", "3 hrs ago", else the date. */
export function activityAge(time: string, now = Date.now()): string {
  const at = new Date(time);
  const ms = now - at.getTime();
  if (Number.isNaN(ms)) return '';
  if (ms < MINUTE) return 'now';
  if (ms < HOUR) return `${Math.floor(ms / MINUTE)} min ago`;
  if (ms < DAY) {
    const h = Math.floor(ms / HOUR);
    return `${h} ${h === 1 ? 'hr' : 'hrs'} ago`;
  }
  return shortDate(at);
}

/** People activity age: like the activity age, then "${n} days ago". */
export function peopleAge(time: string, now = Date.now()): string {
  const ms = now - new Date(time).getTime();
  if (ms >= DAY) return `${Math.floor(ms / DAY)} days ago`;
  return activityAge(time, now);
}

/** Conversation age: "just now", "5m ago", "2h ago", "3d ago". */
export function conversationAge(time: string | null | undefined, now = Date.now()): string {
  if (!time) return '';
  const ms = now - new Date(time).getTime();
  if (Number.isNaN(ms)) return '';
  if (ms < MINUTE) return 'just now';
  if (ms < HOUR) return `${Math.floor(ms / MINUTE)}m ago`;
  if (ms < DAY) return `${Math.floor(ms / HOUR)}h ago`;
  return `${Math.floor(ms / DAY)}d ago`;
}

/** Widget age: "now", "5m", "2h", else the date. */
export function widgetAge(time: string | null | undefined, now = Date.now()): string {
  if (!time) return '';
  const ms = now - new Date(time).getTime();
  if (Number.isNaN(ms)) return '';
  if (ms < MINUTE) return 'now';
  if (ms < HOUR) return `${Math.floor(ms / MINUTE)}m`;
  if (ms < DAY) return `${Math.floor(ms / HOUR)}h`;
  return shortDate(new Date(time));
}
