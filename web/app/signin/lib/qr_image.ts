/** The enrolment QR code as a PNG data address; the QR library loads on first use. */
export async function qrImageFor(otpauthUrl: string): Promise<string> {
  const { toDataURL } = await import('qrcode');
  return toDataURL(otpauthUrl, { errorCorrectionLevel: 'M', margin: 2, width: 240, type: 'image/png' });
}
