import type { ReactNode } from 'react';
import { EmptyState, PageHeader } from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { mayOpenHrms, permittedTabs, SELF_TITLED_TABS, shownTab } from '../lib/tabs';
import { HrmsTabPage } from './tab_pages';

/** Title row of a page that shows a tab's page; absent for pages that draw their own. */
export function TitledPage({ title, children, tourId }: { title: string | null; children?: ReactNode; tourId?: string }) {
  return (
    <div className="flex h-full flex-col overflow-auto p-6" data-tour-id={tourId}>
      {title !== null && <PageHeader title={title} />}
      {children}
    </div>
  );
}

/** The HR workspace: one module at a time, chosen by `hrmsTab`, among the tabs the member may open. */
export function HrmsWorkspace() {
  const hrmsTab = useAppStore((s) => s.hrmsTab);
  const permissions = usePermissions();
  if (!mayOpenHrms(permissions.hasPermissionPrefix, permissions.can)) {
    return (
      <TitledPage title="HRMS">
        <EmptyState title="You don't have access to HRMS" description="Ask an administrator to grant you an HRMS permission." />
      </TitledPage>
    );
  }
  const tab = shownTab(permittedTabs(permissions.can), hrmsTab);
  return (
    <TitledPage title={SELF_TITLED_TABS.has(tab.id) ? null : tab.label}>
      <HrmsTabPage key={tab.id} id={tab.id} />
    </TitledPage>
  );
}
