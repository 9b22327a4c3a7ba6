import { Suspense } from 'react';
import { useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { choosePage } from '../lib/page_choice';
import { ViewRegistry } from '../view_registry';
import { AccessDeniedPage } from './access_denied_page';
import { PageErrorBoundary } from './page_error_boundary';

/** Shows the page of the active view after the access check, inside its own error boundary. */
export function PageHost() {
  const activeView = useAppStore((s) => s.activeView);
  const { user } = usePermissionContext();
  const choice = choosePage(user, activeView);
  const Page = choice.kind === 'denied' ? AccessDeniedPage : ViewRegistry[choice.view];
  return (
    <div data-testid="page-host" data-view={choice.view} className="min-h-0 flex-1 overflow-auto">
      <PageErrorBoundary resetKey={activeView}>
        <Suspense fallback={null}>
          <Page />
        </Suspense>
      </PageErrorBoundary>
    </div>
  );
}
