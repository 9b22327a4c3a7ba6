import { useState, type ComponentType } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { leavesOf, shownTab, visibleNav, type SocialNavEntry } from '../lib/nav';
import { useSocialBadges, useSocialPermissions } from '../queries';
import { SocialOverview } from './overview';
import { AllPosts } from './all_posts';
import { SocialAccounts } from './accounts';
import { SocialCampaigns } from './campaigns';
import { SocialIdeas } from './ideas';
import { SocialInbox } from './inbox';
import { PostComposer } from './composer';
import { SocialCalendar } from './calendar';
import { SocialDrafts, SocialPublished, SocialScheduled } from './stage_posts';

export const SOCIAL_FRAME_TEXT = {
  heading: 'Social Engine',
  noAccess: 'You do not have permission to view the Social Engine.',
  notYet: 'This screen is not available yet.',
};

/** The screens built so far, by entry id. */
const SCREENS: Record<string, ComponentType> = {
  overview: SocialOverview,
  posts: AllPosts,
  compose: PostComposer,
  calendar: SocialCalendar,
  drafts: SocialDrafts,
  scheduled: SocialScheduled,
  published: SocialPublished,
  accounts: SocialAccounts,
  campaigns: SocialCampaigns,
  ideas: SocialIdeas,
  inbox: SocialInbox,
};

const openTab = (id: string) => useAppStore.getState().setSocialTab(id);

function NavButton({ entry, active, count, chip }: { entry: SocialNavEntry; active: boolean; count: number; chip?: boolean }) {
  return (
    <button
      type="button"
      aria-current={active ? 'page' : undefined}
      onClick={() => openTab(entry.id)}
      className={cn(
        'flex items-center justify-between gap-2 text-sm whitespace-nowrap',
        chip ? 'rounded-full border border-border px-3 py-1' : 'w-full rounded-md px-2 py-1.5 text-left',
        active ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-border/50 hover:text-text',
      )}
    >
      {entry.label}
      {count > 0 && <span className="rounded-full bg-error px-1.5 text-xs text-white">{count}</span>}
    </button>
  );
}

/** The social view: its navigation by the member's rights beside the chosen screen. */
export function SocialEnginePage() {
  const tab = useAppStore((s) => s.socialTab);
  const permissions = useSocialPermissions();
  const nav = visibleNav(permissions);
  const badges = useSocialBadges(permissions);
  const [contentOpen, setContentOpen] = useState(true);
  const active = shownTab(nav, tab);
  const countOf = (id: string) => (id === 'approvals' ? badges.approvals : id === 'inbox' ? badges.inbox : 0);

  if (active === null) return <p className="p-6 text-sm text-text-secondary">{SOCIAL_FRAME_TEXT.noAccess}</p>;
  const Screen = SCREENS[active];

  return (
    <div className="flex h-full min-h-0 flex-col md:flex-row">
      <nav aria-label={SOCIAL_FRAME_TEXT.heading} className="hidden w-52 shrink-0 flex-col gap-0.5 overflow-y-auto border-r border-border p-3 md:flex">
        <h2 className="mb-2 px-2 text-sm font-semibold text-text">{SOCIAL_FRAME_TEXT.heading}</h2>
        {nav.map((e) =>
          e.children ? (
            <div key={e.id}>
              <button
                type="button"
                aria-expanded={contentOpen}
                onClick={() => setContentOpen((open) => !open)}
                className="flex w-full items-center gap-1 rounded-md px-2 py-1.5 text-left text-sm text-text-secondary hover:text-text"
              >
                {contentOpen ? <ChevronDown aria-hidden className="size-3.5" /> : <ChevronRight aria-hidden className="size-3.5" />}
                {e.label}
              </button>
              {contentOpen && (
                <div className="pl-3">
                  {e.children.map((c) => (
                    <NavButton key={c.id} entry={c} active={c.id === active} count={countOf(c.id)} />
                  ))}
                </div>
              )}
            </div>
          ) : (
            <NavButton key={e.id} entry={e} active={e.id === active} count={countOf(e.id)} />
          ),
        )}
      </nav>
      <nav aria-label={SOCIAL_FRAME_TEXT.heading} className="flex shrink-0 gap-2 overflow-x-auto border-b border-border p-2 md:hidden">
        {leavesOf(nav).map((e) => (
          <NavButton key={e.id} entry={e} active={e.id === active} count={countOf(e.id)} chip />
        ))}
      </nav>
      <main className="min-h-0 min-w-0 flex-1 overflow-y-auto p-4 md:p-6">
        {Screen ? <Screen key={active} /> : <p className="text-sm text-text-secondary">{SOCIAL_FRAME_TEXT.notYet}</p>}
      </main>
    </div>
  );
}

export default SocialEnginePage;
