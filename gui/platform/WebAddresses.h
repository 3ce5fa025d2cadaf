#pragma once

// The maker's web pages that the program opens, and how they are shown as text. Every
// address here passes WebPageOpener::isOpenableAddress.
namespace WebAddresses
{
inline constexpr const char* makerSite = "https://korvelaudio.com";
inline constexpr const char* makerHost = "korvelaudio.com";

// The product page, and its address as the About card shows it: host and path, without
// the scheme and the trailing slash.
inline constexpr const char* productPage = "https://korvelaudio.com/zqr-mivo/";
inline constexpr const char* productPageText = "korvelaudio.com/zqr-mivo";

// The settings overlay's links: this program's online manual and the full product's page.
inline constexpr const char* manualPage = "https://korvelaudio.com/zqr-mivo/manual/";
inline constexpr const char* fullVersionPage = "https://korvelaudio.com/zqr/";
} // namespace WebAddresses
