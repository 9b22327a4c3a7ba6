// The admin console (view `admin`): the sections the viewer's rights open. Security holds the roles card and the access review.
import { usePermissions } from '../../../app/permissions';
import { AccessReviewCard } from '../roles/access_review_card';
import { RolesCard } from '../roles/roles_card';

export const ADMIN_CONSOLE_TEXT = { title: 'Administration', security: 'Security' };

export function AdminConsolePage() {
  const { can } = usePermissions();
  return (
    <div className="flex flex-col gap-4 p-6">
      <h1 className="text-xl font-semibold text-text">{ADMIN_CONSOLE_TEXT.title}</h1>
      {can('admin.role.manage') && (
        <section aria-label={ADMIN_CONSOLE_TEXT.security} className="grid gap-4 lg:grid-cols-2">
          <RolesCard />
          <AccessReviewCard />
        </section>
      )}
    </div>
  );
}
