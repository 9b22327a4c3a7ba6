import { lazy, Suspense, type ComponentType } from 'react';
import { useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { cn } from '@zentrova-one/ui';
import { growthScreen, activeEntryId, visibleNav, type GrowthNavEntry } from '../lib/nav';
import { useGrowthCounters } from '../queries';
import { openGrowthTab } from './growth_link';
import { EmptyBlock, LoadingBlock } from './ui_kit';

export const GROWTH_FRAME_TEXT = {
  heading: 'Growth Engine',
  settings: 'Settings',
  notYet: 'This screen is not available yet.',
  navigation: 'Growth Engine',
};

const GrowthCompanies = lazy(() => import('./companies_page').then((m) => ({ default: m.GrowthCompanies })));
const GrowthPeople = lazy(() => import('./people_page').then((m) => ({ default: m.GrowthPeople })));
const GrowthCompanyDetail = lazy(() => import('./company_detail').then((m) => ({ default: m.GrowthCompanyDetail })));
const GrowthIcpProfiles = lazy(() => import('./icp_page').then((m) => ({ default: m.GrowthIcpProfiles })));
const GrowthCampaigns = lazy(() => import('./campaigns_page').then((m) => ({ default: m.GrowthCampaigns })));
const GrowthOutreach = lazy(() => import('./outreach_page').then((m) => ({ default: m.GrowthOutreach })));
const GrowthPipeline = lazy(() => import('./pipeline_page').then((m) => ({ default: m.GrowthPipeline })));
const GrowthCampaignDetail = lazy(() => import('./campaign_detail').then((m) => ({ default: m.GrowthCampaignDetail })));

/** The screens built so far, by entry id. */
const SCREENS: Record<string, ComponentType> = {
  companies: GrowthCompanies,
  people: GrowthPeople,
  campaigns: GrowthCampaigns,
  outreach: GrowthOutreach,
  pipeline: GrowthPipeline,
  'settings-icp': GrowthIcpProfiles,
};

function NavButton({ entry, active, count, pill }: { entry: GrowthNavEntry; active: boolean; count: number; pill?: boolean }) {
  return (
    <button
      type="button"
      aria-current={active ? 'page' : undefined}
      onClick={() => openGrowthTab(entry.id)}
      className={cn(
        'flex items-center justify-between gap-2 text-sm whitespace-nowrap',
        pill ? 'rounded-full border border-border px-3 py-1' : 'w-full rounded-md px-2 py-1.5 text-left',
        active ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-border/50 hover:text-text',
      )}
    >
      {entry.label}
      {count > 0 && <span className="rounded-full bg-error px-1.5 text-xs text-white">{count}</span>}
    </button>
  );
}

/** The growth view: its own navigation beside the chosen screen, a company page or a campaign page. */
export function GrowthEnginePage() {
  const tab = useAppStore((s) => s.growthTab);
  const permissions = usePermissions();
  const nav = visibleNav((p) => permissions.can(p));
  const counters = useGrowthCounters(permissions.can('growth.review.view'), permissions.can('growth.outreach.view'));
  const activeId = activeEntryId(tab, nav);
  const screen = growthScreen(tab, nav);
  const countOf = (id: string) => (id === 'review' ? counters.review : id === 'outreach' ? counters.outreach : 0);

  let main;
  if (screen.kind === 'company') main = <GrowthCompanyDetail key={screen.id} id={screen.id} />;
  else if (screen.kind === 'campaign') main = <GrowthCampaignDetail key={screen.id} id={screen.id} />;
  else if (screen.kind === 'entry' && SCREENS[screen.id]) {
    const Screen = SCREENS[screen.id]!;
    main = <Screen key={screen.id} />;
  } else if (screen.kind === 'none') main = null;
  else main = <EmptyBlock title={GROWTH_FRAME_TEXT.notYet} />;

  return (
    <div className="flex h-full min-h-0 flex-col md:flex-row">
      <nav aria-label={GROWTH_FRAME_TEXT.navigation} className="hidden w-52 shrink-0 flex-col gap-0.5 overflow-y-auto border-r border-border p-3 md:flex">
        <h2 className="mb-2 px-2 text-sm font-semibold text-text">{GROWTH_FRAME_TEXT.heading}</h2>
        {nav.main.map((e) => (
          <NavButton key={e.id} entry={e} active={e.id === activeId} count={countOf(e.id)} />
        ))}
        {nav.settings.length > 0 && <p className="mt-4 mb-1 px-2 text-xs font-medium text-text-muted uppercase">{GROWTH_FRAME_TEXT.settings}</p>}
        {nav.settings.map((e) => (
          <div key={e.id} className="pl-2">
            <NavButton entry={e} active={e.id === activeId} count={0} />
          </div>
        ))}
      </nav>
      <nav aria-label={GROWTH_FRAME_TEXT.navigation} className="flex shrink-0 gap-2 overflow-x-auto border-b border-border p-2 md:hidden">
        {[...nav.main, ...nav.settings].map((e) => (
          <NavButton key={e.id} entry={e} active={e.id === activeId} count={countOf(e.id)} pill />
        ))}
      </nav>
      <main className="min-h-0 min-w-0 flex-1 overflow-y-auto p-4 md:p-6">
        <Suspense fallback={<LoadingBlock />}>{main}</Suspense>
      </main>
    </div>
  );
}

export default GrowthEnginePage;
