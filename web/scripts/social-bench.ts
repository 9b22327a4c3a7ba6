// Benchmark of the social composer and calendar on their pure logic:
// - one caption keystroke at 3,000 characters: hashtags, the limit of the chosen accounts, the
//   post body and the preview's highlighted pieces (goal under 8 ms);
// - a month grid placing 2,000 posts in the organisation's zone, grouped by day with the hour rows
//   (goal under 50 ms).
// Prints medians over repeated runs. Usage (from web/): npx tsx scripts/social-bench.ts
import { performance } from 'node:perf_hooks';
import { byDay, calendarRange, dayCell, hourRows, monthDays, placePosts } from '../social/lib/calendar';
import { captionLimit, captionPieces, composerBody, EMPTY_FORM, hashtagsOf } from '../social/lib/composer';
import type { SocialPost } from '../social/types';

function median(run: () => void, times: number): number {
  const spent: number[] = [];
  for (let i = 0; i < times; i++) {
    const t = performance.now();
    run();
    spent.push(performance.now() - t);
  }
  return spent.sort((a, b) => a - b)[Math.floor(times / 2)]!;
}

const words = ['launch', 'team', 'workspace', '#spring', 'calmer', 'meetings', '#news', 'together', 'faster', '✨'];
let caption = '';
for (let i = 0; caption.length < 3000; i++) caption += `${words[i % words.length]} `;
caption = caption.slice(0, 3000);
const accounts = ['x', 'linkedin', 'facebook', 'instagram'].map((provider, i) => ({ id: `a${i}`, provider, capabilities: { maxCaptionLength: [280, 3000, 63206, 2200][i]! } }));
const keystroke = median(() => {
  const typed = `${caption}a`;
  hashtagsOf(typed);
  captionLimit(accounts, ['a0', 'a1']);
  composerBody({ ...EMPTY_FORM, caption: typed, accountIds: ['a0', 'a1'] });
  captionPieces(typed);
}, 200);

const range = calendarRange('month', '2026-03-15');
const posts = Array.from({ length: 2000 }, (_, i) => ({ id: `p${i}`, scheduledAt: new Date(Date.parse(range.from) + ((i * 7919) % (42 * 86_400)) * 1000).toISOString() }) as SocialPost);
const month = median(() => {
  const placed = placePosts(posts, 'Asia/Kolkata');
  const days = byDay(placed);
  for (const d of monthDays(range.start)) dayCell(days.get(d) ?? []);
  hourRows(placed);
}, 30);

console.log(`caption keystroke at 3,000 characters: ${keystroke.toFixed(3)} ms (goal under 8 ms)`);
console.log(`month grid placing 2,000 posts: ${month.toFixed(2)} ms (goal under 50 ms)`);
