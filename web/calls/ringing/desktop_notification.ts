// A system notification: through the shell's notification command inside the shell, the page's Notification elsewhere.
import { invoke, isDesktopShell } from '../../app/bridge';

/** Shows a notification; any failure (no permission, no service) is ignored. */
export async function showDesktopNotification(title: string, body: string): Promise<void> {
  try {
    if (isDesktopShell()) {
      await invoke('show_notification', { title, body });
      return;
    }
    if (typeof Notification === 'undefined') return;
    if (Notification.permission === 'default') await Notification.requestPermission();
    if (Notification.permission === 'granted') new Notification(title, { body });
  } catch {
    // a notification is a courtesy; the screen shows the call anyway
  }
}
