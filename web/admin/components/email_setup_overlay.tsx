import { useAppStore } from '../../app/navigation';
import { EmailSetupPrompt } from './email_setup_prompt';

/** The e-mail set-up prompt over the workspace, for the active organisation. */
export function EmailSetupOverlay() {
  const organisationId = useAppStore((s) => s.organisationId);
  return <EmailSetupPrompt organisationId={organisationId} />;
}
