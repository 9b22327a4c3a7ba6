// The admin console (view `admin`): a header, navigation by group (a strip on narrow screens) and the active section's page.
import { useEffect, type ReactNode } from 'react';
import { Search } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { activeAdminSection, sectionsByGroup } from '../../lib/console';
import { canSeeAdminSection, visibleAdminSections, type AdminSection } from '../../lib/section_catalogue';
import { AccessReviewCard } from '../roles/access_review_card';
import { RolesCard } from '../roles/roles_card';
import { AdminSectionHeader } from './admin_cards';
import { AdminOrganisationSection } from './admin_organisation_section';
import { AdminOverviewSection } from './admin_overview_section';

export const ADMIN_CONSOLE_TEXT = {
  title: 'Administration',
  security: 'Security',
  fallbackDescription: 'Manage this workspace.',
  search: 'Search workspace',
  searchHint: '⌘K',
  sections: 'Sections',
  noAccess: 'No administrative access',
  noAccessBody: 'Your role doesn\u2019t grant any administrative capabilities for this organisation.',
};

/** Each section's page; a section without one shows its header alone. */
function SectionPage({ section }: { section: AdminSection }) {
  const { can } = usePermissions();
  let body: ReactNode = null;
  if (section.id === 'overview') body = <AdminOverviewSection />;
  else if (section.id === 'organisation') body = <AdminOrganisationSection />;
  else if (section.id === 'security' && can('admin.role.manage')) {
    body = (
      <section aria-label={ADMIN_CONSOLE_TEXT.security} className="grid gap-4 lg:grid-cols-2">
        <RolesCard />
        <AccessReviewCard />
      </section>
    );
  }
  return (
    <div className="flex flex-col gap-4">
      {section.id !== 'overview' && section.id !== 'organisation' && <AdminSectionHeader title={section.label} />}
      {body}
    </div>
  );
}

export function AdminConsolePage() {
  const { user } = usePermissions();
  const stored = useAppStore((s) => s.adminSection);
  const setAdminSection = useAppStore((s) => s.setAdminSection);
  const visible = visibleAdminSections(user);
  const active = activeAdminSection(stored, visible);
  const admitted = active !== null && canSeeAdminSection(user, active);

  // A stored section the member may no longer see gives way to the first visible one, which is kept.
  useEffect(() => {
    if (active && active.id !== stored) setAdminSection(active.id);
  }, [active, stored, setAdminSection]);

  const nav = (section: AdminSection, strip: boolean) => (
    <button
      key={section.id}
      type="button"
      aria-current={section.id === active?.id ? 'page' : undefined}
      onClick={() => setAdminSection(section.id)}
      className={`rounded-md px-3 py-1.5 text-left text-sm ${strip ? 'shrink-0' : 'w-full'} ${
        section.id === active?.id ? 'bg-primary text-primary-foreground' : 'text-text hover:bg-surface'
      }`}
    >
      {section.label}
    </button>
  );

  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-xl font-semibold text-text">{ADMIN_CONSOLE_TEXT.title}</h1>
          <p className="text-sm text-text-muted">{active?.description ?? ADMIN_CONSOLE_TEXT.fallbackDescription}</p>
        </div>
        <Button variant="secondary" onClick={() => useAppStore.getState().setSearchOpen(true)}>
          <Search className="h-4 w-4" aria-hidden />
          {ADMIN_CONSOLE_TEXT.search}
          <kbd className="ml-2 text-xs text-text-muted">{ADMIN_CONSOLE_TEXT.searchHint}</kbd>
        </Button>
      </header>
      <nav aria-label={ADMIN_CONSOLE_TEXT.sections} className="flex gap-2 overflow-x-auto lg:hidden">
        {visible.map((s) => nav(s, true))}
      </nav>
      <div className="flex gap-6">
        <nav aria-label={ADMIN_CONSOLE_TEXT.sections} className="hidden w-52 shrink-0 flex-col gap-3 lg:flex">
          {sectionsByGroup(visible).map(({ group, sections }) => (
            <div key={group} className="flex flex-col gap-1">
              <div className="px-3 text-xs font-medium uppercase text-text-muted">{group}</div>
              {sections.map((s) => nav(s, false))}
            </div>
          ))}
        </nav>
        <main className="min-w-0 flex-1">
          {admitted ? (
            <SectionPage section={active} />
          ) : (
            <div className="flex flex-col items-center gap-2 py-16 text-center">
              <h2 className="text-lg font-semibold text-text">{ADMIN_CONSOLE_TEXT.noAccess}</h2>
              <p className="text-sm text-text-muted">{ADMIN_CONSOLE_TEXT.noAccessBody}</p>
            </div>
          )}
        </main>
      </div>
    </div>
  );
}
